#include <gtest/gtest.h>

#include <functional>

#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/LayoutCheck.h"
#include "support/UiFixture.h"

using namespace engine;
using nlohmann::json;
using testing_support::ChangedByFullRebuild;
using testing_support::UiNode;
using testing_support::UiRoot;
using testing_support::UiTest;

namespace {

// A canvas with a column (a label, a box with a layout element, a row that fits its two boxes), a
// free panel with a stretched child, and a reference frame with a child in its corner.
class LayoutPassTest : public UiTest {
public:
    // For the changes below.
    using UiTest::Find;
    using UiTest::scene;
    using UiTest::SetScreen;

    void Build() {
        json column = UiNode(
            "Column", {{"sizeDelta", {600, 1000}}},
            json::array({{{"type", "VerticalLayoutGroup"},
                          {"spacing", 10},
                          {"childControlHeight", true},
                          {"childForceExpandHeight", false}}}),
            json::array(
                {UiNode("Label", {{"sizeDelta", {600, 50}}},
                        json::array({{{"type", "Text"}, {"text", "Hi"}}})),
                 UiNode("Box", {{"sizeDelta", {100, 100}}},
                        json::array({{{"type", "LayoutElement"}, {"preferredHeight", 120}}})),
                 UiNode("Row", {{"sizeDelta", {100, 80}}},
                        json::array({{{"type", "HorizontalLayoutGroup"}, {"childForceExpandWidth", false}},
                                     {{"type", "ContentSizeFitter"}, {"horizontalFit", 2}}}),
                        json::array({UiNode("A", {{"sizeDelta", {80, 80}}}),
                                     UiNode("B", {{"sizeDelta", {80, 80}}})}))}));
        json free = UiNode(
            "Free",
            {{"anchorMin", {0, 0}},
             {"anchorMax", {0, 0}},
             {"anchoredPosition", {100, 100}},
             {"sizeDelta", {200, 200}}},
            json::array(),
            json::array({UiNode("FreeChild",
                                {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {-20, -20}}})}));
        json framed = UiNode("Framed", json::object(), json::array({{{"type", "ReferenceFrame"}}}),
                             json::array({UiNode("Inside", {{"anchorMin", {1, 1}},
                                                            {"anchorMax", {1, 1}},
                                                            {"anchoredPosition", {-50, -50}},
                                                            {"sizeDelta", {100, 100}}})}));
        LoadObjects(UiRoot(json::array({column, free, framed})));
        Frames(2);
    }
    RectTransform& Rect(const std::string& name) { return *Find(name)->GetComponent<RectTransform>(); }
    RectTransform& CanvasRect() { return Rect("Canvas"); }
};

struct Change {
    const char* what;
    std::function<void(LayoutPassTest&)> apply;
};

} // namespace

// After any change and the frames' passes, the layout is what rebuilding and placing everything
// would give; and each change does leave work for the passes.
TEST_F(LayoutPassTest, AfterAnyChangeThePassesLeaveWhatAFullRebuildGives) {
    const Change changes[] = {
        {"a label's text grows",
         [](LayoutPassTest& t) {
             t.Find("Label")->GetComponent<Text>()->SetText("a much longer text that wraps onto lines below");
         }},
        {"a child of a column is switched off", [](LayoutPassTest& t) { t.Find("Box")->SetActive(false); }},
        {"a child of a column is moved by its own setter",
         [](LayoutPassTest& t) {
             t.Rect("Box").SetAnchoredPosition({300, -300});
         }},
        {"a column's spacing changes",
         [](LayoutPassTest& t) { t.Find("Column")->GetComponent<VerticalLayoutGroup>()->spacing = 40; }},
        {"a layout element asks for more",
         [](LayoutPassTest& t) { t.Find("Box")->GetComponent<LayoutElement>()->preferredHeight = 300; }},
        {"a box joins the fitted row",
         [](LayoutPassTest& t) {
             GameObject* c = t.scene().CreateObject("C", &t.Find("Row")->transform());
             c->AddComponent<RectTransform>()->SetSizeDelta({50, 50});
         }},
        {"a child of the row is destroyed", [](LayoutPassTest& t) { t.scene().Destroy(t.Find("A")); }},
        {"a free panel's transform is moved by hand",
         [](LayoutPassTest& t) {
             t.Find("Free")->transform().SetLocalPosition({7, 8, 0});
         }},
        {"a free panel's transform is re-parented keeping its local pose",
         [](LayoutPassTest& t) {
             t.Find("Free")->transform().SetParent(&t.Find("Inside")->transform(), false);
         }},
        {"a box leaves the column for the free panel keeping its world pose",
         [](LayoutPassTest& t) { t.Find("Box")->transform().SetParent(&t.Find("Free")->transform(), true); }},
        {"a frame's scale is written by hand",
         [](LayoutPassTest& t) { t.Find("Framed")->transform().SetLocalScale(Vector3(2)); }},
        {"the window changes shape", [](LayoutPassTest& t) { t.SetScreen(1920, 1080); }},
        {"the canvas's reference resolution changes",
         [](LayoutPassTest& t) {
             t.Find("Canvas")->GetComponent<Canvas>()->referenceResolution = {540, 960};
         }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        // The change alone, with no pass since, is not yet what a rebuild gives.
        scene().Clear();
        SetScreen(1080, 1920);
        Build();
        ASSERT_EQ(ChangedByFullRebuild(CanvasRect()), "");
        c.apply(*this);
        scene().ProcessDestroys(1e9f);
        EXPECT_NE(ChangedByFullRebuild(CanvasRect()), "");
        // With the passes in between, it is. A row that fits its own size moves in its column a pass
        // later, as it would rebuilt in full.
        scene().Clear();
        SetScreen(1080, 1920);
        Build();
        c.apply(*this);
        Frames(2);
        EXPECT_EQ(ChangedByFullRebuild(CanvasRect()), "");
    }
}

// A steady UI is left alone: a pass places nothing, so nothing that follows pose writes sees one.
TEST_F(LayoutPassTest, ASteadyLayoutWritesNoPoses) {
    Build();
    const uint64_t before = Transform::PoseWrites();
    Frames(3);
    EXPECT_EQ(Transform::PoseWrites(), before);
    // A rectangle placed by its setter moves at once, with its child, and no pass moves it again.
    RectTransform& free = Rect("Free");
    free.SetAnchoredPosition({300, 400});
    const Vector3 at = free.transform().localPosition();
    EXPECT_FLOAT_EQ(at.x, 300 - 540); // from the canvas's lower-left corner
    EXPECT_FLOAT_EQ(at.y, 400 - 960);
    const uint64_t placed = Transform::PoseWrites();
    Frames(1);
    EXPECT_EQ(Transform::PoseWrites(), placed);
    EXPECT_EQ(free.transform().localPosition(), at);
    EXPECT_EQ(ChangedByFullRebuild(CanvasRect()), "");
}
