#pragma once
#include <memory>

#include "engine/audio/Audio.h"
#include "engine/scene/Component.h"
#include "game/sound/EngineTone.h"

namespace skyace {

class Aircraft;

// The continuous engine of the aircraft it sits on: it sounds while the aircraft flies, its pitch and
// loudness rise with speed and with how hard it turns, and it stops with the aircraft. The player's
// engine is heard in full; an enemy's is fainter and fades out with distance from the listener. The
// roar falls silent while the game is held paused.
class EngineSound : public engine::Component {
    SKY_TYPE(EngineSound, engine::Component)
public:
    EngineSound() = default;
    // A copy gets the settings, never the original's playing sound.
    EngineSound(const EngineSound& o)
        : Component(o), volume(o.volume), enemyVolume(o.enemyVolume), enemyRange(o.enemyRange) {}

    float volume = 0.45f;      // the player's engine
    float enemyVolume = 0.2f;  // an enemy's, right beside the listener
    float enemyRange = 60.0f;  // how far away an enemy's engine fades out

    // What this frame's flight asks of the engine: 0 when it should not sound.
    struct Mix {
        float pitch = 0;
        float loudness = 0; // of the tone
        float volume = 0;   // of the voice
        float pan = 0;
    };
    Mix Wanted() const;
    bool IsSounding() const { return m_Voice != engine::Audio::NoVoice; }
    const EngineTone* tone() const { return m_Tone.get(); }

    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Reflect(engine::Reflector& r) override;

private:
    // `audibleOnly`: an enemy out of earshot comes back silent at once, pitch and loudness left at 0.
    Mix Wanted(bool audibleOnly) const;
    void Silence();

    // The aircraft it sits on, found once (components join an object at its end: the first stays first).
    Aircraft* FlownBy() const;
    mutable engine::Ref<Aircraft> m_Aircraft;
    mutable bool m_ForPlayer = false;
    std::shared_ptr<EngineTone> m_Tone;
    engine::Audio::Voice m_Voice = engine::Audio::NoVoice;
    float m_SentVolume = -1, m_SentPan = 0;
};

} // namespace skyace
