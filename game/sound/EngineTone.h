#pragma once
#include <atomic>
#include <cstdint>

#include "engine/audio/Audio.h"

namespace skyace {

// An aircraft engine's roar, made as it plays: a buzzing fundamental with its low octave, a
// propeller throb and a bed of rumbling noise. The game sets pitch and loudness each frame; both
// glide over a few hundredths of a second so a sudden turn never clicks.
class EngineTone : public engine::AudioGenerator {
public:
    explicit EngineTone(uint32_t seed = 1) : m_Noise(seed ? seed : 1) {}

    // The fundamental in Hz (clamped to 20..400) and the level 0..1.
    void SetPitch(float hz);
    void SetLoudness(float level);
    float pitch() const { return m_Pitch.load(); }
    float loudness() const { return m_Loudness.load(); }

    void Render(float* out, int frames, int rate) override;

private:
    std::atomic<float> m_Pitch{60.0f};
    std::atomic<float> m_Loudness{0.0f};
    // Audio-thread state.
    double m_Phase = 0, m_SubPhase = 0, m_ThrobPhase = 0;
    float m_Hz = -1, m_Level = 0;
    float m_Buzz = 0, m_Rumble = 0, m_Rumble2 = 0;
    uint32_t m_Noise;
};

} // namespace skyace
