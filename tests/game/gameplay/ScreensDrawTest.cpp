/*
 * Drives the shipped game through rendered frames and compares pixels at fractional window
 * positions with expected colours, so the same points serve both sizes. Frames must be drawn
 * before sampling, since the colours come from what was last rendered.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/ui/Button.h"
#include "game/ui/components/ViewManager.h"
#include "support/ShippedGameFixture.h"

using namespace skyace;
using testing_support::Rgb;

namespace {

// The shipped screens drawn in a real window at a phone's two common sizes.
class ScreensDrawTest : public testing_support::ShippedGameTest {
protected:
    // Presses the first button of that name and returns. FAIL ends only this helper, so the
    // calling test carries on after a missing button.
    void Press(const std::string& screen, const std::string& button) {
        for (auto* b : manager->Live(screen)->GetComponentsInChildren<engine::Button>())
            if (b->gameObject().name == button) return b->Press();
        FAIL() << "no button " << button;
    }
    // Adds the three channel differences: 7 off in each gives 21 and passes, 8 in each gives 24
    // and fails.
    static bool Near(Rgb c, int r, int g, int b) { return std::abs(c.r - r) + std::abs(c.g - g) + std::abs(c.b - b) < 24; }
    static int Brightness(Rgb c) { return c.r + c.g + c.b; }
};

} // namespace

TEST_P(ScreensDrawTest, TheHangarFillsThePortraitScreen) {
    Frame();
    Save("start");
    EXPECT_TRUE(Near(AtFraction(0.02f, 0.5f), 0x10, 0x1a, 0x2e));   // background
    EXPECT_TRUE(Near(AtFraction(0.5f, 0.898f), 0xff, 0x9a, 0x1f));  // the START button
    EXPECT_TRUE(Near(AtFraction(0.5f, 0.9994f), 0x10, 0x1a, 0x2e)); // below it, still the hangar
}

TEST_P(ScreensDrawTest, AResultModalDimsTheFlightAndShowsItsPanelOverIt) {
    Press("StartView", "Start");
    for (int i = 0; i < 30; ++i) Frame();
    // Sampled before the modal opens, at the point read again afterwards, so the two brightnesses
    // are comparable.
    Rgb before = AtFraction(0.5f, 0.15f);
    manager->Modal("CompleteView", 3);
    for (int i = 0; i < 50; ++i) Frame();
    Save("complete");
    EXPECT_TRUE(Near(AtFraction(0.1f, 0.5f), 0x1c, 0x2a, 0x47)) << "the panel";
    EXPECT_LT(Brightness(AtFraction(0.5f, 0.15f)), Brightness(before) / 2) << "the dimmed flight above the panel";
    Rgb collect = AtFraction(0.3f, 0.71f); // where the plain collect and the later one both lie
    EXPECT_TRUE(Near(collect, 0xff, 0x9a, 0x1f) || Near(collect, 0x2a, 0x3d, 0x66)) << "a collect button";
}

INSTANTIATE_TEST_SUITE_P(PhoneSizes, ScreensDrawTest, ::testing::Values(540, 1080));
