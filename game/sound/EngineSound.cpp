#include "game/sound/EngineSound.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/Engine.h"
#include "engine/audio/AudioListener.h"
#include "game/gameplay/space/Aircraft.h"
#include "game/gameplay/space/PlayerCombatAircraft.h"

namespace skyace {

namespace {
// The speed of a middling aircraft: it sounds at the engine's home pitch.
constexpr float HomeSpeed = 9.0f;
constexpr float HomePitch = 62.0f;
// Each engine its own noise, so two aircraft side by side do not phase into one.
uint32_t NextSeed() {
    static uint32_t seed = 1;
    return seed += 7919u;
}
} // namespace

EngineSound::Mix EngineSound::Wanted() const { return Wanted(false); }

Aircraft* EngineSound::FlownBy() const {
    if (Aircraft* a = m_Aircraft.get()) return a;
    Aircraft* a = GetComponent<Aircraft>();
    m_Aircraft = engine::Ref<Aircraft>(a);
    m_ForPlayer = engine::TypeCast<PlayerCombatAircraft>(a) != nullptr;
    return a;
}

EngineSound::Mix EngineSound::Wanted(bool audibleOnly) const {
    Mix mix;
    auto* aircraft = FlownBy();
    if (!aircraft || aircraft->IsDisposed() || !aircraft->isMoved() || !isActiveAndEnabled()) return mix;
    if (engine::Engine::Current().IsGamePaused()) return mix;
    const bool player = m_ForPlayer;
    // An enemy fades out with its distance from the listener.
    engine::AudioListener* listener = player ? nullptr : engine::AudioListener::Current();
    const bool heardByDistance = listener && enemyRange > 0;
    float near = 0;
    if (heardByDistance) {
        const float distance = glm::distance(listener->transform().position(), transform().position());
        near = math::Clamp01(1.0f - distance / enemyRange);
        // Out of earshot it would come out silent: the rest is not worked out for nothing.
        if (audibleOnly && near == 0) return mix;
    }
    const float speed = math::Clamp(aircraft->GetSpeed() / HomeSpeed, 0.5f, 1.8f);
    const float turn = math::Clamp01(std::abs(aircraft->ModelRoll()) / 45.0f);
    mix.pitch = HomePitch * std::sqrt(speed) * (1.0f + 0.18f * turn);
    mix.loudness = math::Clamp01(0.6f + 0.15f * (speed - 1.0f) + 0.3f * turn);
    if (player) {
        mix.volume = volume;
        return mix;
    }
    if (!heardByDistance) return mix;
    mix.volume = enemyVolume * near * near;
    mix.pan = listener->PanOf(transform().position());
    // An enemy sounds a little higher, so the player's own engine stays the one underneath.
    mix.pitch *= 1.12f;
    return mix;
}

void EngineSound::LateUpdate() {
    engine::Audio& audio = engine::Engine::Current().audio();
    // Where nothing reaches a speaker (a headless run, no sound card) the roar is not worked out.
    if (!audio.IsAudible()) {
        Silence();
        return;
    }
    const Mix mix = Wanted(true);
    if (mix.volume <= 0.002f) {
        Silence();
        return;
    }
    if (!m_Tone) m_Tone = std::make_shared<EngineTone>(NextSeed());
    m_Tone->SetPitch(mix.pitch);
    m_Tone->SetLoudness(mix.loudness);
    if (m_Voice == engine::Audio::NoVoice) {
        m_Voice = audio.PlayGenerator(m_Tone, mix.volume, mix.pan);
        m_SentVolume = mix.volume;
        m_SentPan = mix.pan;
        return;
    }
    if (std::abs(mix.volume - m_SentVolume) > 0.005f || std::abs(mix.pan - m_SentPan) > 0.01f) {
        audio.SetVoice(m_Voice, mix.volume, mix.pan);
        m_SentVolume = mix.volume;
        m_SentPan = mix.pan;
    }
}

void EngineSound::Silence() {
    if (m_Voice != engine::Audio::NoVoice && engine::Engine::HasCurrent()) engine::Engine::Current().audio().Stop(m_Voice);
    m_Voice = engine::Audio::NoVoice;
}

void EngineSound::OnDisable() { Silence(); }
void EngineSound::OnDestroy() { Silence(); }

void EngineSound::Reflect(engine::Reflector& r) {
    r.Field("volume", volume);
    r.Field("enemyVolume", enemyVolume);
    r.Field("enemyRange", enemyRange);
}

} // namespace skyace
