#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "game/core/CoreBehaviour.h"
#include "game/sound/SoundBehaviour.h"

namespace skyace {

// Plays the game's sounds by name: each name an authored one-shot player template. Registered as
// the single SoundSystem; carries the global sound switch.
class SoundSystem : public CoreBehaviour {
    SKY_TYPE(SoundSystem, CoreBehaviour)
public:
    struct SoundBehaviourData {
        std::string Name;
        Ref<SoundBehaviour> Behaviour;
        void Reflect(Reflector& r) {
            r.Field("Name", Name);
            r.Field("Behaviour", Behaviour);
        }
    };

    SoundSystem() = default;
    SoundSystem(const SoundSystem& o) : CoreBehaviour(o), m_SoundBehaviours(o.m_SoundBehaviours) {}

    // On while the listener's global volume is above 0; setting it sets that volume to 1 or 0.
    static bool SoundOn();
    static void SetSoundOn(bool value);

    // A new player of the sound `name` under this object; KeyNotFoundError for a name not in the table.
    SoundBehaviour* Play(const std::string& name);
    // The same, following `target` while it plays.
    SoundBehaviour* Play(const std::string& name, Transform* target);

    void Initialize() override { SetInitialized(true); }
    void AddBehaviour(SoundBehaviour* behaviour);
    void RemoveBehaviour(SoundBehaviour* behaviour);

    // The players now playing.
    const std::vector<Ref<SoundBehaviour>>& soundBehaviours() const { return m_Playing; }
    engine::AudioListener* audioListener() const { return m_AudioListener.get(); }
    bool Has(const std::string& name) const { return m_SoundBehavioursMap.count(name) > 0; }

    // Raised for every sound started by name, with the clip's length in seconds.
    engine::Event<const std::string&, float> OnPlay;

    // What every button and toggle the player taps plays.
    static constexpr const char* ClickSound = "UIClick";

    void Awake() override;
    void OnDestroy() override;
    void Reflect(Reflector& r) override {
        CoreBehaviour::Reflect(r);
        r.Field("m_SoundBehaviours", m_SoundBehaviours);
    }

private:
    std::vector<SoundBehaviourData> m_SoundBehaviours;
    std::map<std::string, Ref<SoundBehaviour>> m_SoundBehavioursMap;
    std::vector<Ref<SoundBehaviour>> m_Playing; // soundBehaviours
    Ref<engine::AudioListener> m_AudioListener;
};

} // namespace skyace
