/*
 * Checks number shortening, list-as-stack helpers and canvas position mapping in Utils. The money
 * tests share separators held in Utils, so their fixture sets a known pair before each test and
 * switches back to the locale's afterwards. The list tests need no engine, while the position
 * tests load a small scene with one canvas and one main camera. Expected positions are written as
 * fractions of the canvas's own size, so they hold whatever size it gets.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Utils.h"
#include "support/EngineFixture.h"

using namespace skyace;
using testing_support::EngineTest;

namespace {
class MoneyFormat : public ::testing::Test {
protected:
    void SetUp() override { Utils::SetSeparators('.', ","); }
    void TearDown() override { Utils::UseLocaleSeparators(); }
};
} // namespace

TEST_F(MoneyFormat, CompactsByTheTable) {
    // The unit is picked before rounding: 999999 is 999.999 thousands, which rounds to 1000 and
    // stays K instead of becoming 1M. Trailing zeros are dropped, as in 1.5K. Negative amounts are
    // not shortened but written out in groups, and INT64_MIN is included because its magnitude
    // does not fit in int64_t.
    const std::pair<int64_t, const char*> cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1K"},
        {1234, "1.23K"},
        {1500, "1.5K"},
        {1005, "1.01K"}, // half away from zero at 15 digits, not binary 1.00499...
        {99999, "100K"},
        {100000, "100K"},
        {123456, "123.5K"},
        {999999, "1000K"},
        {1000000, "1M"},
        {1250000, "1.25M"},
        {123456789, "123.5M"},
        {2500000000, "2.5B"},
        {1000000000000, "1T"},
        // From 10^10 (B), 10^13 (T) and 10^16 (Qa) the table already uses one decimal.
        {25550000000, "25.6B"},
        {9990000000, "9.99B"},
        {12345000000000, "12.3T"},
        {1500000000000000, "1.5Qa"},
        {123400000000000000, "123.4Qa"},
        {INT64_MAX, "9.22Qi"},
        {-999, "-999"},
        {-1500, "-1,500"},
        {-1234567, "-1,234,567"},
        {INT64_MIN, "-9,223,372,036,854,775,808"},
    };
    for (auto& [value, text] : cases) EXPECT_EQ(Utils::ShrinkWorker(value), text) << value;
    EXPECT_EQ(Utils::ToMoneyFormat(1500), "1.5K");
}

TEST_F(MoneyFormat, UsesTheGivenSeparators) {
    // The first argument is the decimal mark and the second the group separator; a positive and a
    // negative amount are needed to see both.
    Utils::SetSeparators(',', ".");
    EXPECT_EQ(Utils::ShrinkWorker(1250000), "1,25M");
    EXPECT_EQ(Utils::ShrinkWorker(-1500), "-1.500");
}

// The end of the list is the top of the stack. Peek overwrites its output even when it returns
// false, and Pop accepts an empty list.
TEST(ListStack, PeekAndPop) {
    std::vector<std::string> list;
    std::string item = "untouched";
    EXPECT_FALSE(Utils::Peek(list, item));
    EXPECT_EQ(item, "");
    EXPECT_EQ(Utils::Pop(list), "");
    EXPECT_TRUE(list.empty());
    list = {"StartView", "MainView"};
    EXPECT_TRUE(Utils::Peek(list, item));
    EXPECT_EQ(item, "MainView");
    EXPECT_EQ(list.size(), 2u);
    EXPECT_EQ(Utils::Pop(list), "MainView");
    EXPECT_EQ(list, std::vector<std::string>{"StartView"});
}

namespace {
class CanvasPositions : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Set before the scene is loaded, so that the canvas and camera are created with this
        // screen size already in place.
        engine::Camera::ScreenSize() = {1080, 1920};
        auto objs = LoadObjects({{{"name", "Canvas"}, {"components", {{{"type", "Canvas"}}, {{"type", "RectTransform"}}}}},
                                 {{"name", "Camera"},
                                  {"position", {0, 0, -10}},
                                  {"components", {{{"type", "Camera"}, {"isMain", true}}}}}});
        canvas = objs[0]->GetComponent<engine::Canvas>();
        camera = objs[1]->GetComponent<engine::Camera>();
    }
    engine::Canvas* canvas = nullptr;
    engine::Camera* camera = nullptr;
};
} // namespace

TEST_F(CanvasPositions, ViewportPointsMapFromTheCanvasCentre) {
    auto s = canvas->gameObject().GetComponent<engine::RectTransform>()->size();
    // The centre of the viewport is the canvas origin, so each axis is (v - 0.5) * size; the z
    // given is ignored.
    EXPECT_EQ(Utils::ViewportToCanvasPosition(*canvas, {0.5f, 0.5f, 7}), engine::Vector3(0));
    EXPECT_EQ(Utils::ViewportToCanvasPosition(*canvas, {1, 1, -3}), engine::Vector3(s.x / 2, s.y / 2, 0));
    EXPECT_EQ(Utils::ViewportToCanvasPosition(*canvas, {0, 0, 0}), engine::Vector3(-s.x / 2, -s.y / 2, 0));
}

TEST_F(CanvasPositions, WorldPointsGoThroughTheMainCameraAndItsRectangle) {
    // A point straight ahead lands in the middle.
    engine::Vector3 ahead = Utils::WorldToCanvasPosition(*canvas, {0, 0, 10});
    EXPECT_NEAR(ahead.x, 0, 1e-3f);
    EXPECT_NEAR(ahead.y, 0, 1e-3f);
    // Right of the camera is right on the canvas.
    EXPECT_GT(Utils::WorldToCanvasPosition(*canvas, {3, 0, 10}).x, 0);
    // A camera drawing into the right half: normalising moves the centre to 3/4 of the screen.
    camera->rect = {0.5f, 0, 0.5f, 1};
    auto s = canvas->gameObject().GetComponent<engine::RectTransform>()->size();
    // The camera's own centre 0.5 becomes 0.5 + 0.5 * 0.5 = 0.75 of the screen, which is 0.75 -
    // 0.5 = 0.25 of the width from the canvas centre.
    engine::Vector3 n = Utils::WorldToCanvasPosition(*canvas, {0, 0, 10}, camera, true);
    EXPECT_NEAR(n.x, 0.25f * s.x, 1e-2f);
    EXPECT_NEAR(n.y, 0, 1e-3f);
}
