#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <vector>

#include "support/EngineFixture.h"
#include "support/GameProcess.h"

namespace {

constexpr int Rate = 44100; // SDL's disk driver: 44.1 kHz stereo 16-bit, as the game opens it
constexpr int Channels = 2;

std::vector<int16_t> ReadSamples(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> samples(bytes.size() / 2);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(static_cast<uint8_t>(bytes[2 * i]) |
                                          (static_cast<uint8_t>(bytes[2 * i + 1]) << 8));
    return samples;
}

} // namespace

// A short battle flown by the bot, heard through SDL's disk driver: the engine never falls silent
// while the aircraft flies, and however busy the fight gets, no sample reaches full scale.
TEST(BattleMix, ABotBattleNeverClipsAndIsNeverSilent) {
    testing_support::TempDir dir;
    const std::string raw = dir.File("mix.raw");
    auto run = testing_support::RunGame("--level 3 --autoplay --seed 7 --run-for 6 --data-dir '" + dir.path() + "'",
                                        "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" + raw + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::vector<int16_t> s = ReadSamples(raw);
    const size_t quarter = Rate / 4 * Channels;
    ASSERT_GT(s.size(), quarter * 16) << "less than four seconds were recorded";

    int peak = 0, clipped = 0;
    for (int16_t v : s) {
        peak = std::max(peak, std::abs(static_cast<int>(v)));
        clipped += (v >= 32767 || v <= -32767) ? 1 : 0;
    }
    // The first second is the level coming up; the battle is what follows.
    int windows = 0, silent = 0;
    for (size_t start = quarter * 4; start + quarter <= s.size(); start += quarter) {
        double sum = 0;
        for (size_t i = start; i < start + quarter; ++i)
            sum += static_cast<double>(s[i]) * s[i];
        ++windows;
        silent += std::sqrt(sum / quarter) < 100 ? 1 : 0; // below -50 dB of full scale
    }
    std::cout << "battle mix: " << silent << " of " << windows << " quarter-seconds silent, peak "
              << 20 * std::log10(std::max(1, peak) / 32767.0) << " dBFS (" << peak << ")\n";
    EXPECT_EQ(clipped, 0);
    EXPECT_EQ(silent, 0);
    EXPECT_GT(peak, 32767 / 20) << "the battle is barely audible";
}
