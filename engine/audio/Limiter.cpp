#include "engine/audio/Limiter.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Limiter::Process(int16_t* samples, int frames, int channels, int rate) {
    if (!samples || frames <= 0 || channels <= 0) return;
    const int count = frames * channels;
    if (m_Gain < 0) m_Gain = makeup;
    int peak = 0;
    for (int i = 0; i < count; ++i)
        peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    const float ceilingLevel = ceiling * 32767.0f;
    // The whole block is seen before any of it is written: a peak anywhere in it lowers the gain
    // from its first sample, so the limiter never lets the start of a loud block through.
    const float allowed = peak > 0 ? ceilingLevel / static_cast<float>(peak) : makeup;
    const float target = std::min(makeup, allowed);
    if (target < m_Gain) m_Gain = target;
    const float release = 1.0f - std::exp(-1.0f / (std::max(0.001f, releaseSeconds) * std::max(1, rate)));
    for (int f = 0; f < frames; ++f) {
        // Recovery glides toward the block's own limit and never past it.
        m_Gain += (target - m_Gain) * release;
        m_Gain = std::min(m_Gain, target);
        for (int c = 0; c < channels; ++c) {
            int16_t& s = samples[f * channels + c];
            float v = std::clamp(s * m_Gain, -ceilingLevel, ceilingLevel);
            s = static_cast<int16_t>(std::lround(v));
        }
    }
}

} // namespace engine
