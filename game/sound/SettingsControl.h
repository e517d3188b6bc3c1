#pragma once
#include "engine/scene/Component.h"

namespace engine {
class Toggle;
}

namespace skyace {

// The sound and vibration switches of the settings panel. The choices live in the preference store
// ("sound", "vibrate": 1 on, anything else off, on when absent) and take effect when the panel first
// becomes active; the toggles' value-changed events call the setters.
class SettingsControl : public engine::Component {
    SKY_TYPE(SettingsControl, engine::Component)
public:
    static constexpr const char* VibrateKey = "vibrate";
    static constexpr const char* SoundKey = "sound";

    bool Vibrate() const;
    void SetVibrate(bool value);
    bool Sound() const;
    void SetSound(bool value);

    void Start() override;
    void Reflect(engine::Reflector& r) override;

private:
    engine::Ref<engine::Toggle> m_Vibrate;
    engine::Ref<engine::Toggle> m_Sound;
};

} // namespace skyace
