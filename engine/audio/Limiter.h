#pragma once
#include <cstdint>

namespace engine {

// The last stage of the mix: voices are mixed with headroom, this brings the level back up by
// `makeup` and pulls the gain down wherever that would pass `ceiling`, so a crowd of explosions
// gets quieter instead of clipping. The gain drops at once and recovers over `releaseSeconds`.
class Limiter {
public:
    float makeup = 2.0f;
    float ceiling = 0.89f; // of full scale: about -1 dB
    float releaseSeconds = 0.25f;

    // Processes interleaved 16-bit samples in place; `frames` frames of `channels` samples at `rate` Hz.
    void Process(int16_t* samples, int frames, int channels, int rate);
    // The gain the last block ended with.
    float gain() const { return m_Gain; }

private:
    float m_Gain = -1; // not yet started
};

} // namespace engine
