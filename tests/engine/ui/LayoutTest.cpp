/*
 * Checks where layout groups put their children and when they do it. Build loads one group with a
 * number of 100 x 100 boxes and runs a frame, which performs the layout; At then reads a box's
 * corner relative to the group's. Later tests alter the built group and call UpdateLayout to have
 * the change applied without another frame.
 */
#include <gtest/gtest.h>

#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Utils.h"
#include "support/UiFixture.h"

using namespace engine;
using nlohmann::json;
using testing_support::UiNode;
using testing_support::UiRoot;
using testing_support::UiTest;

namespace {

class LayoutTest : public UiTest {
protected:
    // A 600 x 200 row (or column, or grid) at the screen's centre holding `n` boxes of 100 x 100.
    void Build(json group, int n, Vector2 size = {600, 200}) {
        json kids = json::array();
        // Boxes are named Box0, Box1 and so on, which is how the tests find them again.
        for (int i = 0; i < n; ++i) kids.push_back(UiNode("Box" + std::to_string(i), {{"sizeDelta", {100, 100}}}));
        LoadObjects(UiRoot(json::array({UiNode("Group", {{"sizeDelta", {size.x, size.y}}}, json::array({group}), kids)})));
        Frames(1);
    }
    // Lower-left corner of a child relative to the group's lower-left, in canvas units.
    Vector2 At(const std::string& name) {
        // Both rectangles are world ones, so subtracting the corners cancels the group's own place
        // on the screen.
        auto g = Find("Group")->GetComponent<RectTransform>()->WorldRect();
        auto r = Find(name)->GetComponent<RectTransform>()->WorldRect();
        return {r.x - g.x, r.y - g.y};
    }
};

} // namespace

TEST_F(LayoutTest, GroupsPlaceTheirChildrenFromTheirAlignedCorner) {
    struct Case {
        const char* what;
        json group;
        // Lower-left corners of the first and third box; together they fix both the starting point
        // and the step. In the first case Box0 is at 20 from the left padding and at 200 - 5 - 100
        // = 95 in height, and Box2 at 20 + 2 x (100 + 10) = 240.
        Vector2 box0, box2;
    } cases[] = {
        {"row, upper left, spacing and padding",
         {{"type", "HorizontalLayoutGroup"}, {"spacing", 10}, {"padding", {{"left", 20}, {"top", 5}}},
          {"childForceExpandWidth", false}, {"childForceExpandHeight", false}},
         {20, 95}, {240, 95}},
        {"row, centred", {{"type", "HorizontalLayoutGroup"}, {"childAlignment", 4}, {"childForceExpandWidth", false},
                          {"childForceExpandHeight", false}},
         {150, 50}, {350, 50}},
        {"row, reversed from the right", {{"type", "HorizontalLayoutGroup"}, {"childAlignment", 2}, {"reverseArrangement", true},
                                          {"childForceExpandWidth", false}, {"childForceExpandHeight", false}},
         {500, 100}, {300, 100}},
        {"column", {{"type", "VerticalLayoutGroup"}, {"spacing", -50}, {"childForceExpandHeight", false}}, {0, 100}, {0, 0}},
        {"grid, two columns", {{"type", "GridLayoutGroup"}, {"cellSize", {100, 100}}, {"constraint", 1}, {"constraintCount", 2}},
         {0, 100}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the boxes of the previous case would still be there under the same names.
        scene().Clear();
        Build(c.group, 3);
        EXPECT_NEAR(At("Box0").x, c.box0.x, 0.01f);
        EXPECT_NEAR(At("Box0").y, c.box0.y, 0.01f);
        EXPECT_NEAR(At("Box2").x, c.box2.x, 0.01f);
        EXPECT_NEAR(At("Box2").y, c.box2.y, 0.01f);
    }
}

TEST_F(LayoutTest, UpdateLayoutRebuildsAtOnceWithoutWaitingForTheFrame) {
    Build({{"type", "HorizontalLayoutGroup"}, {"childAlignment", 4}, {"childForceExpandWidth", false},
           {"childForceExpandHeight", false}},
          3);
    auto& group = *Find("Group")->GetComponent<RectTransform>();
    // A child switched off leaves the row; the others close up around the centre.
    Find("Box1")->SetActive(false);
    // Three boxes fill 300 of 600, so the row starts at 150. With two left it starts at (600 -
    // 200) / 2 = 200 and the second lands at 300.
    EXPECT_NEAR(At("Box0").x, 150, 0.01f); // not yet rebuilt
    skyace::Utils::UpdateLayout(group);
    EXPECT_NEAR(At("Box0").x, 200, 0.01f);
    EXPECT_NEAR(At("Box2").x, 300, 0.01f);
}

TEST_F(LayoutTest, AContentSizeFitterGrowsWithWhatItHolds) {
    Build({{"type", "VerticalLayoutGroup"}, {"childForceExpandHeight", false}, {"padding", {{"top", 10}, {"bottom", 10}}}}, 4);
    auto* group = Find("Group");
    // The fitter joins after the group was laid out at its fixed height of 200, so the new height
    // can only come from the rebuild below: 4 x 100 for the boxes plus 10 + 10 of padding gives
    // 420.
    group->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    skyace::Utils::UpdateLayout(*group->GetComponent<RectTransform>());
    EXPECT_NEAR(group->GetComponent<RectTransform>()->size().y, 420, 0.01f);
}
