/*
 * Checks how a RectTransform turns anchors, pivot, offset and size into a rectangle, and how that
 * follows the window, the canvas scale and the hierarchy. Scenes are loaded from JSON under a
 * canvas whose reference resolution is 1080 x 1920, then read back through WorldRect, size or the
 * screen point queries. Several tests read a rectangle, change something it depends on and read it
 * again, so the order of reads matters as much as the values.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "support/UiFixture.h"

using namespace engine;
using nlohmann::json;
using testing_support::UiNode;
using testing_support::UiRoot;
using testing_support::UiTest;

using RectTransformTest = UiTest;

namespace {
json V(Vector2 v) { return json::array({v.x, v.y}); }
} // namespace

// A child of a full-screen panel: where its rectangle lands on the screen, in pixels.
TEST_F(RectTransformTest, AnchorsPivotAndOffsetsPlaceTheRectangle) {
    struct Case {
        const char* what;
        Vector2 anchorMin, anchorMax, pivot, position, size;
        // Window size in pixels; the expected rectangle is in the same pixels, given by its
        // lower-left corner, width and height.
        Vector2 screen;
        RectTransform::Rect expected;
    };
    // The pivot is the point of the rectangle that the offset places, measured from the anchor.
    // For the top-right case the right edge is at 1080 - 30 and the top at 1920 - 40, giving a
    // corner at (850, 1780). With stretched anchors the size is added to the anchored span: 1080 -
    // 100 = 980. In the wide window the ratios 2 and 1 blend to a scale of sqrt(2), so 100 units
    // become 141.42 pixels.
    const Case cases[] = {
        {"centred, pivot in the middle", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {1080, 1920},
         {440, 910, 200, 100}},
        {"bottom-left anchor, pivot at its corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {200, 100}, {1080, 1920},
         {10, 20, 200, 100}},
        {"top-right anchor, pivot at its corner, offset inward", {1, 1}, {1, 1}, {1, 1}, {-30, -40}, {200, 100},
         {1080, 1920}, {850, 1780, 200, 100}},
        {"pivot moves the rectangle around its anchor", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {0, 0}, {200, 100},
         {1080, 1920}, {540, 860, 200, 100}},
        {"stretched anchors with a negative size are an inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -200},
         {1080, 1920}, {50, 100, 980, 1720}},
        {"stretched width along the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {-40, 150}, {1080, 1920},
         {20, 1760, 1040, 150}},
        {"half-size window scales everything by 0.5", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {200, 100}, {540, 960},
         {5, 10, 100, 50}},
        {"wider window: the canvas keeps its reference height scale blend", {1, 0}, {1, 0}, {1, 0}, {0, 0},
         {100, 100}, {2160, 1920}, {2160 - 141.421356f, 0, 141.421356f, 141.421356f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        // The window is set before loading, because no frame runs between the load and the read.
        SetScreen(c.screen.x, c.screen.y);
        json node = UiNode("Box", {{"anchorMin", V(c.anchorMin)},
                                   {"anchorMax", V(c.anchorMax)},
                                   {"pivot", V(c.pivot)},
                                   {"anchoredPosition", V(c.position)},
                                   {"sizeDelta", V(c.size)}});
        // The panel is stretched over the whole canvas with no inset, so the box's anchors are
        // effectively fractions of the screen.
        LoadObjects(UiRoot(json::array({UiNode("Panel", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}},
                                               json::array(), json::array({node}))})));
        RectTransform::Rect r = Find("Box")->GetComponent<RectTransform>()->WorldRect();
        EXPECT_NEAR(r.x, c.expected.x, 0.01f);
        EXPECT_NEAR(r.y, c.expected.y, 0.01f);
        EXPECT_NEAR(r.width, c.expected.width, 0.01f);
        EXPECT_NEAR(r.height, c.expected.height, 0.01f);
    }
}

TEST_F(RectTransformTest, ResizingTheWindowReplacesTheCanvasAtTheNextFrame) {
    LoadObjects(UiRoot(json::array({UiNode("Box", {{"anchorMin", {1, 1}}, {"anchorMax", {1, 1}}, {"pivot", {1, 1}},
                                                    {"sizeDelta", {108, 192}}})})));
    auto* box = Find("Box")->GetComponent<RectTransform>();
    // The box hangs from the top-right corner: 1080 - 108 = 972. At half the window size the scale
    // is 0.5, so it becomes 54 x 96 pixels with its corner at (486, 864).
    EXPECT_NEAR(box->WorldRect().x, 972, 0.01f);
    SetScreen(540, 960);
    Frames(1);
    RectTransform::Rect r = box->WorldRect();
    EXPECT_NEAR(r.x, 486, 0.01f);
    EXPECT_NEAR(r.y, 864, 0.01f);
    EXPECT_NEAR(r.width, 54, 0.01f);
    EXPECT_NEAR(Find("Canvas")->GetComponent<Canvas>()->scaleFactor(), 0.5f, 1e-5f);
}

TEST_F(RectTransformTest, ScreenPointsMapIntoRotatedAndScaledRectangles) {
    LoadObjects(UiRoot(json::array({UiNode("Box", {{"sizeDelta", {200, 100}}})})));
    GameObject* box = Find("Box");
    auto* rt = box->GetComponent<RectTransform>();
    box->transform().SetLocalEulerAngles({0, 0, 90});
    box->transform().SetLocalScale({2, 2, 1});
    // Turned a quarter and doubled: 200 x 100 becomes 200 wide on screen, 400 tall.
    EXPECT_TRUE(rt->ContainsScreenPoint({540 + 90, 960 + 190}));
    EXPECT_FALSE(rt->ContainsScreenPoint({540 + 110, 960}));
    Vector2 local;
    ASSERT_TRUE(rt->ScreenPointToLocal({540, 960 + 100}, local));
    // After the quarter turn the box's own x axis points up the screen, so 100 pixels up is 100
    // along x, halved by the scale of 2 to 50.
    EXPECT_NEAR(local.x, 50, 1e-3f);
    EXPECT_NEAR(local.y, 0, 1e-3f);
    // A rectangle scaled to nothing has no inverse mapping, so the query must report failure
    // instead of a point.
    box->transform().SetLocalScale({0, 0, 1});
    EXPECT_FALSE(rt->ScreenPointToLocal({540, 960}, local));
}

TEST_F(RectTransformTest, TheCanvasScalesTheReferenceResolutionToTheWindow) {
    LoadObjects(UiRoot(json::array()));
    auto* canvas = Find("Canvas")->GetComponent<Canvas>();
    // The scale is the geometric mean of the width and height ratios to 1080 x 1920. For 1080 x
    // 1080 these are 1 and 0.5625, giving 0.75; for 720 x 1920 they are 2/3 and 1, giving 0.8165.
    struct Case {
        float w, h, scale;
    } cases[] = {{1080, 1920, 1}, {540, 960, 0.5f}, {2160, 3840, 2}, {1080, 1080, 0.75f}, {720, 1920, 0.8165f}};
    for (const Case& c : cases) {
        SetScreen(c.w, c.h);
        Frames(1);
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-3f) << c.w << "x" << c.h;
        // The canvas covers the window in its own units.
        Vector2 size = Find("Canvas")->GetComponent<RectTransform>()->size();
        // For the square window the canvas measures 1440 x 1440 units, and 1440 x 0.75 gives back
        // the 1080 pixels.
        EXPECT_NEAR(size.x * c.scale, c.w, 0.05f);
        EXPECT_NEAR(size.y * c.scale, c.h, 0.05f);
    }
}

// A rectangle keeps what it looked up along the hierarchy (its parent's rectangle, its canvas):
// each change of shape must reach its next read.
TEST_F(RectTransformTest, ARectangleReadAgainAfterTheHierarchyChangesFollowsTheChange) {
    struct Case {
        const char* what;
        std::function<void(GameObject& box)> change;
        Vector2 size; // the box's size in canvas units afterwards
    };
    // The box is stretched with a size of -20, so under an ordinary parent it is 20 smaller than
    // that parent both ways: 180 x 280 in the 200 x 300 panel, 1060 x 1900 when the screen takes
    // the parent's place. As a root canvas it takes the full 1080 x 1920 and its own inset no
    // longer counts.
    const Case cases[] = {
        {"moved under a narrower panel",
         [this](GameObject& box) { box.transform().SetParent(&Find("Narrow")->transform()); }, {180, 280}},
        {"taken out of every rectangle: the screen is its parent",
         [](GameObject& box) { box.transform().SetParent(nullptr); }, {1060, 1900}},
        {"given a canvas of its own at the root: it covers the screen",
         [](GameObject& box) {
             box.transform().SetParent(nullptr);
             box.AddComponent<Canvas>();
         },
         {1080, 1920}},
        {"with a canvas of its own, its plain holder taken to the root: its canvas is a root canvas",
         [this](GameObject& box) {
             // The holder has no rectangle of its own, and it is the holder that moves to the root
             // later. The box's direct parent stays the same, so the change has to reach it from
             // further up.
             GameObject* holder = scene().CreateObject("Holder", &Find("Wide")->transform());
             box.transform().SetParent(&holder->transform());
             box.AddComponent<Canvas>();
             // Read under the outer canvas: the screen is its parent rectangle.
             EXPECT_EQ(box.GetComponent<RectTransform>()->size(), Vector2(1060, 1900));
             holder->transform().SetParent(nullptr);
         },
         {1080, 1920}},
        {"its panel's rectangle removed: the screen is its parent",
         [this](GameObject&) {
             scene().Destroy(Find("Wide")->GetComponent<RectTransform>());
             // The frame lets the removal take effect before the size is read.
             Frames(1);
         },
         {1060, 1900}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        SetScreen(1080, 1920);
        json box = UiNode("Box", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {-20, -20}}});
        LoadObjects(UiRoot(json::array({
            UiNode("Wide", {{"sizeDelta", {600, 800}}}, json::array(), json::array({box})),
            UiNode("Narrow", {{"sizeDelta", {200, 300}}}),
        })));
        GameObject* target = Find("Box");
        ASSERT_NE(target, nullptr);
        auto* rect = target->GetComponent<RectTransform>();
        // This read is part of the test, not just a sanity check: it makes the rectangle look up
        // its parent before the change, so that a lookup kept too long would show in the second
        // read.
        EXPECT_EQ(rect->size(), Vector2(580, 780));
        c.change(*target);
        EXPECT_EQ(rect->size(), c.size);
    }
}

// Placing many children of one parent, the parent's rectangle is worked out once and handed in:
// each lands where a plain placement puts it, and a child moved by something else below it is
// put back as a plain placement puts it back.
TEST_F(RectTransformTest, APlacementGivenItsParentsRectangleLandsWhereAPlainOneDoes) {
    // The second round moves the part inside both boxes by hand first, to check that placing a box
    // also restores what lies below it.
    for (bool displaced : {false, true}) {
        SCOPED_TRACE(displaced ? "a part below moved by something else" : "nothing else moved");
        Restart();
        json part = UiNode("Part", {{"anchorMin", {1, 1}}, {"anchorMax", {1, 1}}, {"anchoredPosition", {-5, -5}}, {"sizeDelta", {10, 10}}});
        auto box = [&](const char* name) {
            return UiNode(name, {{"anchorMin", {0, 0}}, {"anchorMax", {0, 0}}, {"pivot", {0, 0}}, {"sizeDelta", {80, 40}}},
                          json::array(), json::array({part}));
        };
        // Fractional anchors give the panel a size unlike the screen's, 0.5 x 1080 - 20 = 520 by
        // 0.25 x 1920 = 480, so measuring against the wrong parent would show.
        json panel = UiNode("Panel", {{"anchorMin", {0.25f, 0.25f}}, {"anchorMax", {0.75f, 0.5f}}, {"sizeDelta", {-20, 0}}},
                            json::array(), json::array({box("Plain"), box("Given")}));
        LoadObjects(UiRoot(json::array({panel})));
        Frames(1);
        auto* plain = Find("Plain")->GetComponent<RectTransform>();
        auto* given = Find("Given")->GetComponent<RectTransform>();
        if (displaced)
            for (auto* b : {plain, given}) b->transform().GetChild(0).SetLocalPosition({300, 300, 0});
        plain->SetAnchoredPosition({37, 12});
        // Same offset as the plain call, but with the parent's rectangle passed in; the plain box
        // serves as the reference for the comparisons that follow.
        given->SetAnchoredPosition({37, 12}, given->ParentRect());
        EXPECT_EQ(given->transform().localPosition(), plain->transform().localPosition());
        EXPECT_EQ(given->WorldRect(), plain->WorldRect());
        const Vector3 plainPart = plain->transform().GetChild(0).localPosition();
        EXPECT_EQ(given->transform().GetChild(0).localPosition(), plainPart);
        if (displaced) {
            // The equality above would also hold if both calls left the part where it was, so this
            // makes sure it really moved back.
            EXPECT_NE(plainPart, Vector3(300, 300, 0)) << "the part is put back";
        }
        // Computing the rectangle from a given parent must agree with the one the transform
        // reports by itself.
        EXPECT_EQ(given->RectIn(given->ParentRect()), given->rect());
    }
}
