/*
 * Public calls bring volume and pan into range, then pass them to virtual hooks that a backend
 * overrides. The hooks defined here start nothing and only number the voices.
 */
#include "engine/audio/Audio.h"

#include <cmath>

#include "engine/math/Math.h"

namespace engine {

namespace {
// Infinities and NaN become silence; NaN has to be tested for, as comparisons cannot clamp it.
float SafeVolume(float v) {
    return std::isfinite(v) ? math::Clamp01(v) : 0.0f;
}
float SafePan(float p) {
    return std::isfinite(p) ? math::Clamp(p, -1.0f, 1.0f) : 0.0f;
}
} // namespace

Audio::Voice Audio::Play(const AudioClip& clip, float volume, float pan) {
    ++playCount;
    return StartVoice(clip, SafeVolume(volume), SafePan(pan));
}

Audio::Voice Audio::PlayLoop(const AudioClip& clip, float volume, float pan) {
    ++playCount;
    return StartLoop(clip, SafeVolume(volume), SafePan(pan));
}

Audio::Voice Audio::PlayGenerator(std::shared_ptr<AudioGenerator> generator, float volume, float pan) {
    // A missing generator is not counted as a play.
    if (!generator) return NoVoice;
    ++playCount;
    return StartGenerator(std::move(generator), SafeVolume(volume), SafePan(pan));
}

Audio::Voice Audio::StartGenerator(std::shared_ptr<AudioGenerator>, float, float) {
    // The counter wraps from its highest value to 0, which is NoVoice, so it steps on to 1.
    if (++m_LastVoice == NoVoice) ++m_LastVoice;
    return m_LastVoice;
}

void Audio::SetVoice(Voice voice, float volume, float pan) {
    if (voice != NoVoice) AdjustVoice(voice, SafeVolume(volume), SafePan(pan));
}

Audio::Voice Audio::StartVoice(const AudioClip&, float, float) {
    if (++m_LastVoice == NoVoice) ++m_LastVoice;
    return m_LastVoice;
}

void Audio::SetListenerVolume(float volume) {
    m_Volume = SafeVolume(volume);
    // While muted the new volume is only stored, and unmuting applies it.
    ApplyListenerVolume(m_Muted ? 0.0f : m_Volume);
}

void Audio::SetMuted(bool muted) {
    m_Muted = muted;
    ApplyListenerVolume(m_Muted ? 0.0f : m_Volume);
}

} // namespace engine
