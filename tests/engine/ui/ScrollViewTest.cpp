#include <gtest/gtest.h>

#include "engine/ui/EventSystem.h"
#include "engine/ui/ScrollRect.h"
#include "support/UiFixture.h"

using namespace engine;
using nlohmann::json;
using testing_support::UiNode;
using testing_support::UiRoot;
using testing_support::UiTest;

namespace {

// A 400 x 400 viewport in the middle of the 1080 x 1920 screen, clipping a column of six 200-high
// rows (1200 in all) laid out from its top.
class ScrollViewTest : public UiTest {
protected:
    void Build(int movementType, bool inertia = true) {
        json rows = json::array();
        for (int i = 0; i < 6; ++i)
            rows.push_back(UiNode("Row" + std::to_string(i), {{"sizeDelta", {400, 200}}}, json::array({{{"type", "Image"}}})));
        json content = UiNode("Content",
                              {{"anchorMin", {0, 1}}, {"anchorMax", {1, 1}}, {"pivot", {0.5, 1}}, {"sizeDelta", {0, 1200}}},
                              json::array({{{"type", "VerticalLayoutGroup"}, {"childForceExpandHeight", false}}}), rows);
        content["id"] = "content";
        json viewport = UiNode("Viewport", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}},
                               json::array({{{"type", "Image"}}, {{"type", "RectMask"}}}), json::array({content}));
        viewport["id"] = "viewport";
        json scroll = UiNode("Scroll", {{"sizeDelta", {400, 400}}},
                             json::array({{{"type", "ScrollRect"},
                                           {"content", {{"ref", "content"}, {"component", "RectTransform"}}},
                                           {"viewport", {{"ref", "viewport"}, {"component", "RectTransform"}}},
                                           {"horizontal", false},
                                           {"movementType", movementType},
                                           {"inertia", inertia}}}),
                             json::array({viewport}));
        LoadObjects(UiRoot(json::array({scroll})));
        Frames(1);
    }
    ScrollRect& Scroll() { return *Find("Scroll")->GetComponent<ScrollRect>(); }
    float ContentY() { return Find("Content")->GetComponent<RectTransform>()->anchoredPosition.y; }
    // Screen y of a row's centre.
    float RowY(int i) { return Find("Row" + std::to_string(i))->GetComponent<RectTransform>()->WorldRect().center().y; }
};

} // namespace

TEST_F(ScrollViewTest, RowsOutsideTheViewportAreNeitherDrawnNorHit) {
    Build(2);
    // Rows 0 and 1 fill the view (y 760..1160); the rest lie below it.
    EXPECT_NEAR(RowY(0), 1060, 0.01f);
    EXPECT_NEAR(RowY(3), 460, 0.01f);
    const auto& batches = DrawList().Batches();
    ASSERT_FALSE(batches.empty());
    bool sawClip = false;
    for (const auto& b : batches)
        if (b.clipped) {
            sawClip = true;
            EXPECT_EQ(b.clip, (UiRect{340, 760, 400, 400}));
        }
    EXPECT_TRUE(sawClip);
    // The viewport's own quad and two rows; the four rows outside are dropped.
    EXPECT_NEAR(DrawnArea(), 400 * 400 + 2 * 400 * 200, 1);
    EXPECT_EQ(EventSystem::RaycastTop(scene(), {540, RowY(1)}), Find("Row1"));
    EXPECT_NE(EventSystem::RaycastTop(scene(), {540, RowY(3)}), Find("Row3"));
}

TEST_F(ScrollViewTest, DraggingMovesTheContentAndAClampedViewStopsAtItsEnds) {
    Build(2, false);
    // The drag takes hold once past its threshold, at the first 50-pixel step.
    Drag({540, 800}, {540, 1100}, 6);
    EXPECT_NEAR(ContentY(), 250, 0.5f);
    EXPECT_EQ(EventSystem::RaycastTop(scene(), {540, RowY(2)}), Find("Row2"));
    // Far past the end: it stops with the last row at the bottom of the view.
    Drag({540, 800}, {540, 1900}, 6);
    EXPECT_NEAR(ContentY(), 800, 0.5f);
    EXPECT_NEAR(Scroll().normalizedPosition().y, 0, 1e-3f);
    Drag({540, 1100}, {540, 100}, 6);
    EXPECT_NEAR(ContentY(), 0, 0.5f);
    EXPECT_NEAR(Scroll().normalizedPosition().y, 1, 1e-3f);
}

TEST_F(ScrollViewTest, AFlungViewCoastsAndSlowsDown) {
    Build(2, true);
    Pointer(PointerPhase::Down, {540, 800});
    for (int i = 1; i <= 4; ++i) Pointer(PointerPhase::Move, {540, 800.0f + 40 * i});
    Pointer(PointerPhase::Up, {540, 960});
    float released = ContentY();
    float speed = Scroll().velocity().y;
    EXPECT_GT(speed, 100);
    Frames(5);
    float coasted = ContentY();
    EXPECT_GT(coasted, released);
    EXPECT_LT(Scroll().velocity().y, speed);
    Frames(300);
    EXPECT_EQ(Scroll().velocity().y, 0);
    EXPECT_LE(ContentY(), 800.5f);
}

TEST_F(ScrollViewTest, AnElasticViewPulledPastItsEndSpringsBack) {
    Build(1, false);
    Drag({540, 1100}, {540, 900}, 4);
    // Pulled down past the top: it gives, but less than the finger moved.
    float pulled = ContentY();
    EXPECT_LT(pulled, 0);
    EXPECT_GT(pulled, -200);
    Frames(60);
    EXPECT_NEAR(ContentY(), 0, 0.5f);
}
