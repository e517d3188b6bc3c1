/*
 * Synthesises an engine roar from a softened sawtooth, a sine an octave below and filtered noise.
 * The setters only store targets, which Render reads once per block and glides towards; phases and
 * filter states carry over between calls, so blocks join without a click.
 */
#include "game/sound/EngineTone.h"

#include <algorithm>
#include <cmath>

namespace skyace {

namespace {
constexpr double TwoPi = 6.283185307179586;
}

void EngineTone::SetPitch(float hz) {
    // NaN passes through std::clamp and would then stick in the running pitch and phases, so a
    // non-finite value is replaced first.
    m_Pitch.store(std::isfinite(hz) ? std::clamp(hz, 20.0f, 400.0f) : 60.0f);
}

void EngineTone::SetLoudness(float level) {
    m_Loudness.store(std::isfinite(level) ? std::clamp(level, 0.0f, 1.0f) : 0.0f);
}

void EngineTone::Render(float* out, int frames, int rate) {
    if (!out || frames <= 0 || rate <= 0) return;
    const float targetHz = m_Pitch.load();
    const float targetLevel = m_Loudness.load();
    // A negative value marks the first block, which starts on pitch and does not slide up to it.
    if (m_Hz < 0) m_Hz = targetHz;
    // About 63% of a change is covered in 0.06 seconds, whatever the sample rate.
    const float glide = 1.0f - std::exp(-1.0f / (0.06f * rate));
    for (int i = 0; i < frames; ++i) {
        m_Hz += (targetHz - m_Hz) * glide;
        m_Level += (targetLevel - m_Level) * glide;
        m_Phase += m_Hz / rate;
        m_Phase -= std::floor(m_Phase);
        // The propeller's throb: a slow swell of the buzz, a quarter of the engine's rate.
        m_ThrobPhase += m_Hz * 0.25 / rate;
        m_ThrobPhase -= std::floor(m_ThrobPhase);

        const double saw = 2.0 * m_Phase - 1.0;
        // One-pole low-pass a few harmonics up: a growl, not a raw buzz.
        const float buzzCut = std::min(0.9f, static_cast<float>(TwoPi * m_Hz * 5.0 / rate));
        m_Buzz += (static_cast<float>(saw) - m_Buzz) * buzzCut;
        m_SubPhase += m_Hz * 0.5 / rate;
        m_SubPhase -= std::floor(m_SubPhase);
        const float sub = static_cast<float>(std::sin(TwoPi * m_SubPhase));

        // This xorshift never leaves zero, so m_Noise has to start non-zero.
        m_Noise ^= m_Noise << 13;
        m_Noise ^= m_Noise >> 17;
        m_Noise ^= m_Noise << 5;
        const float white = static_cast<float>(m_Noise) / 2147483648.0f - 1.0f;
        const float rumbleCut = static_cast<float>(TwoPi * 700.0 / rate);
        m_Rumble += (white - m_Rumble) * rumbleCut;
        m_Rumble2 += (m_Rumble - m_Rumble2) * rumbleCut;

        const float throb = 0.8f + 0.2f * static_cast<float>(std::sin(TwoPi * m_ThrobPhase));
        const float v = (0.55f * m_Buzz + 0.3f * sub) * throb + 1.4f * m_Rumble2;
        out[i] = std::clamp(v * m_Level, -1.0f, 1.0f);
    }
}

} // namespace skyace
