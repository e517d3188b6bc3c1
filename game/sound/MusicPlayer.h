#pragma once
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "game/core/CoreBehaviour.h"

namespace skyace {

// The game's music: the hangar loop while no battle is on, the battle loop while one is, and a
// victory or defeat sting once when the battle is decided. It plays under the listener's volume, so
// the settings' sound switch and an ad's mute silence it with everything else, and it ducks under
// the sounds named in `m_DuckUnder` (explosions) for as long as they last.
class MusicPlayer : public CoreBehaviour {
    SKY_TYPE(MusicPlayer, CoreBehaviour)
public:
    MusicPlayer() = default;
    MusicPlayer(const MusicPlayer& o)
        : CoreBehaviour(o), m_Hangar(o.m_Hangar), m_Battle(o.m_Battle), m_Victory(o.m_Victory),
          m_Defeat(o.m_Defeat), m_DuckUnder(o.m_DuckUnder) {
        volume = o.volume;
        duckedShare = o.duckedShare;
    }

    enum class Track { None, Hangar, Battle, Victory, Defeat };

    float volume = 0.35f;
    float duckedShare = 0.35f; // of `volume`, under an explosion

    Track track() const { return m_Track; }
    // The level the music plays at now (ducking included).
    float level() const { return m_Level; }
    // Lowers the music for `seconds` of game time.
    void Duck(float seconds);

    void Initialize() override { SetInitialized(true); }
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Reflect(Reflector& r) override;

private:
    Track Wanted() const;
    void Switch(Track to);
    void Stop();
    void OnSound(const std::string& name, float length);

    Ref<AudioClip> m_Hangar, m_Battle, m_Victory, m_Defeat;
    std::vector<std::string> m_DuckUnder;
    Track m_Track = Track::None;
    bool m_StingDone = false; // the decided battle has had its sting
    engine::Audio::Voice m_Voice = engine::Audio::NoVoice;
    float m_DuckUntil = -1;
    float m_Level = 0;
    float m_SentLevel = -1;
};

} // namespace skyace
