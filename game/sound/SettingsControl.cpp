/*
 * Connects the two settings switches to the preference store and to what they control. Each setter
 * writes the choice as 1 or 0 and applies it at once, to the haptics or to the listener's volume
 * through SoundSystem.
 */
#include "game/sound/SettingsControl.h"

#include "engine/Engine.h"
#include "engine/assets/Reflect.h"
#include "engine/core/Log.h"
#include "engine/ui/Toggle.h"
#include "game/sound/SoundSystem.h"

namespace skyace {

namespace {

bool StoredOn(const char* key) {
    return engine::Engine::Current().prefs().GetInt(key, 1) == 1;
}

const char* BoolText(bool value) {
    return value ? "True" : "False";
}

} // namespace

bool SettingsControl::Vibrate() const {
    return StoredOn(VibrateKey);
}

void SettingsControl::SetVibrate(bool value) {
    engine::Engine& e = engine::Engine::Current();
    e.prefs().SetInt(VibrateKey, value ? 1 : 0);
    e.haptics().enabled = value;
    engine::Log::Info(std::string("SWITCH VIBRATE => ") + BoolText(e.haptics().enabled));
}

bool SettingsControl::Sound() const {
    return StoredOn(SoundKey);
}

void SettingsControl::SetSound(bool value) {
    engine::Engine::Current().prefs().SetInt(SoundKey, value ? 1 : 0);
    SoundSystem::SetSoundOn(value);
    engine::Log::Info(std::string("SWITCH SOUND => ") + BoolText(SoundSystem::SoundOn()));
}

// Each choice is read before its toggle is touched, since the toggle's event can call the setter.
// The setter is then called outright, so the choice takes effect even without a toggle; a stored 2
// reads as off and is written back as 0.
void SettingsControl::Start() {
    bool vibrate = Vibrate();
    if (auto* toggle = m_Vibrate.get()) toggle->SetIsOn(vibrate);
    SetVibrate(vibrate);
    bool sound = Sound();
    if (auto* toggle = m_Sound.get()) toggle->SetIsOn(sound);
    SetSound(sound);
}

void SettingsControl::Reflect(engine::Reflector& r) {
    r.Field("m_Vibrate", m_Vibrate);
    r.Field("m_Sound", m_Sound);
}

} // namespace skyace
