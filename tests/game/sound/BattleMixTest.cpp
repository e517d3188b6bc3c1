#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <iostream>
#include <vector>

#include "support/EngineFixture.h"
#include "support/GameProcess.h"
#include "support/GccStringPrepend.h"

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

    int peak = 0, clipped = 0;
    for (int16_t v : s) {
        peak = std::max(peak, std::abs(static_cast<int>(v)));
        clipped += (v >= 32767 || v <= -32767) ? 1 : 0;
    }
    // Loading the level may take a while on a busy machine, and the sound starts with it: the
    // battle is heard from the first quarter-second that sounds to the last whole one before quitting.
    std::vector<double> rms;
    for (size_t start = 0; start + quarter <= s.size(); start += quarter) {
        double sum = 0;
        for (size_t i = start; i < start + quarter; ++i)
            sum += static_cast<double>(s[i]) * s[i];
        rms.push_back(std::sqrt(sum / quarter));
    }
    auto silentAt = [&](size_t w) { return rms[w] < 100; }; // below -50 dB of full scale
    size_t first = 0;
    while (first < rms.size() && silentAt(first))
        ++first;
    int windows = 0, silent = 0;
    std::string where;
    for (size_t w = first; w + 1 < rms.size(); ++w) {
        ++windows;
        if (silentAt(w)) {
            ++silent;
            SKYACE_GCC_STRING_PREPEND_BEGIN
            where += " " + std::to_string(w * 0.25) + "s";
            SKYACE_GCC_STRING_PREPEND_END
        }
    }
    ASSERT_GE(windows, 8) << "less than two seconds of battle were heard";
    std::cout << "battle mix: " << silent << " of " << windows << " quarter-seconds silent, peak "
              << 20 * std::log10(std::max(1, peak) / 32767.0) << " dBFS (" << peak << ")\n";
    EXPECT_EQ(clipped, 0);
    EXPECT_EQ(silent, 0) << "silent at" << where;
    EXPECT_GT(peak, 32767 / 20) << "the battle is barely audible";
}
