/*
 * Walks four haptic types from weakest to strongest and compares neighbours: strength must rise
 * strictly within (0, 1], while the duration may stay equal.
 */
#include <gtest/gtest.h>

#include "engine/platform/sdl/SdlHaptics.h"

using namespace engine;

TEST(SdlHaptics, StrongerPulsesAreStrongerAndLonger) {
    HapticType order[] = {HapticType::Selection, HapticType::Light, HapticType::Medium, HapticType::Heavy};
    for (int i = 0; i + 1 < 4; ++i) {
        auto a = SdlHaptics::ShapeOf(order[i]), b = SdlHaptics::ShapeOf(order[i + 1]);
        EXPECT_LT(a.strength, b.strength);
        EXPECT_LE(a.milliseconds, b.milliseconds);
        EXPECT_GT(a.strength, 0.0f);
        EXPECT_LE(b.strength, 1.0f);
    }
}
