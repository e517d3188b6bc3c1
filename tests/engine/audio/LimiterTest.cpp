#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/Limiter.h"

using engine::Limiter;

namespace {

constexpr int Rate = 44100;

// Interleaved stereo: a sine of `amplitude` (share of full scale) for `frames` frames.
std::vector<int16_t> Tone(float amplitude, int frames) {
    std::vector<int16_t> s(static_cast<size_t>(frames) * 2);
    for (int f = 0; f < frames; ++f) {
        auto v = static_cast<int16_t>(std::lround(amplitude * 32767.0 * std::sin(f * 0.05)));
        s[f * 2] = v;
        s[f * 2 + 1] = v;
    }
    return s;
}

int Peak(const std::vector<int16_t>& s) {
    int p = 0;
    for (int16_t v : s)
        p = std::max(p, std::abs(static_cast<int>(v)));
    return p;
}

} // namespace

TEST(Limiter, QuietSoundsGetTheMakeupAndLoudOnesStayUnderTheCeiling) {
    struct Case {
        float amplitude;
        float expectedPeak; // share of full scale after the limiter
    };
    const Case cases[] = {
        {0.1f, 0.2f},   // well under: doubled
        {0.4f, 0.8f},   // doubled, still under the ceiling
        {0.6f, 0.89f},  // doubling would pass the ceiling: held at it
        {1.0f, 0.89f},  // a clipped mix comes out clean
    };
    for (const Case& c : cases) {
        Limiter limiter;
        std::vector<int16_t> block = Tone(c.amplitude, 1024);
        limiter.Process(block.data(), 1024, 2, Rate);
        EXPECT_NEAR(Peak(block) / 32767.0f, c.expectedPeak, 0.01f) << "amplitude " << c.amplitude;
    }
}

TEST(Limiter, NeverReachesFullScaleAndRecoversSlowlyAfterABang) {
    Limiter limiter;
    std::vector<int16_t> bang(2048, 32767);
    for (size_t i = 1; i < bang.size(); i += 2)
        bang[i] = -32768;
    limiter.Process(bang.data(), 1024, 2, Rate);
    EXPECT_LT(Peak(bang), 32767 * 0.9);
    const float afterBang = limiter.gain();
    EXPECT_LT(afterBang, 1.0f);

    // The quiet block right after is not thrown back up to full makeup at once...
    std::vector<int16_t> quiet = Tone(0.05f, 441);
    limiter.Process(quiet.data(), 441, 2, Rate);
    EXPECT_GT(limiter.gain(), afterBang);
    EXPECT_LT(limiter.gain(), limiter.makeup * 0.95f);
    // ...but two seconds of quiet later it is.
    for (int i = 0; i < 200; ++i) {
        quiet = Tone(0.05f, 441);
        limiter.Process(quiet.data(), 441, 2, Rate);
    }
    EXPECT_NEAR(limiter.gain(), limiter.makeup, 0.01f);
}

TEST(Limiter, EmptyOrMissingBlocksAreLeftAlone) {
    Limiter limiter;
    limiter.Process(nullptr, 100, 2, Rate);
    std::vector<int16_t> none;
    limiter.Process(none.data(), 0, 2, Rate);
    std::vector<int16_t> silence(200, 0);
    limiter.Process(silence.data(), 100, 2, Rate);
    EXPECT_EQ(Peak(silence), 0);
    EXPECT_FLOAT_EQ(limiter.gain(), limiter.makeup);
}
