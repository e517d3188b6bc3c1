/*
 * Checks which object a pointer hits and which events it then receives. The tests lay out boxes on
 * a 1080 by 1920 screen, send pointer phases at chosen pixels, and compare the log that the
 * Recorder components write. Hit testing is tried first by itself, then press, click, enter, exit
 * and drag, including a drag that a parent takes over from its child. The log is shared by all
 * recorders, so one list shows the order of events across objects, and it has to be cleared before
 * the part under test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "support/UiFixture.h"

using namespace engine;
using nlohmann::json;
using testing_support::UiNode;
using testing_support::UiRoot;
using testing_support::UiTest;

namespace {

// Writes every pointer event it gets into a shared log: "down:Name", "exit:Name"...
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
    SKY_TYPE(Recorder, Component)
public:
    // The log outlives a single test because it is static, which is why SetUp empties it.
    static std::vector<std::string>& Log() {
        static std::vector<std::string> log;
        return log;
    }
    bool drags = true;
    // Uses the name of the object that handles the event, which may be a parent of the one that
    // was hit.
    void Note(const char* what) { Log().push_back(std::string(what) + ":" + gameObject().name); }
    void OnPointerDown(PointerEventData&) override { Note("down"); }
    void OnPointerUp(PointerEventData&) override { Note("up"); }
    void OnPointerClick(PointerEventData&) override { Note("click"); }
    void OnPointerEnter(PointerEventData&) override { Note("enter"); }
    void OnPointerExit(PointerEventData&) override { Note("exit"); }
    void OnBeginDrag(PointerEventData&) override { Note("begindrag"); }
    void OnDrag(PointerEventData&) override { Note("drag"); }
    void OnEndDrag(PointerEventData&) override { Note("enddrag"); }
};

// The Image comes first in each box and gives the raycast something to hit. The position is
// measured from the parent's centre, so a box at (-200, 0) on the root has its middle at x = 340.
json Box(const std::string& name, Vector2 pos, Vector2 size, json extra = json::array(), json children = json::array()) {
    json comps = json::array({{{"type", "Image"}}});
    for (auto& e : extra) comps.push_back(e);
    return UiNode(name, {{"anchoredPosition", {pos.x, pos.y}}, {"sizeDelta", {size.x, size.y}}}, comps, children);
}

class EventSystemTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The layouts name "Recorder" as a component type, so it must be registered before a test
        // loads one.
        engine().types().Register<Recorder>();
        Recorder::Log().clear();
    }
    // Returns "none" for a miss, so that hits and misses can be compared as plain strings.
    std::string Top(Vector2 p) {
        GameObject* g = EventSystem::RaycastTop(scene(), p);
        return g ? g->name : "none";
    }
};

} // namespace

TEST_F(EventSystemTest, HitTestingFollowsTheDrawingOrder) {
    // Screen centre is (540, 960); all boxes overlap there.
    LoadObjects(json::array({
        UiRoot(json::array({
            Box("Back", {0, 0}, {400, 400}, json::array(), json::array({Box("BackChild", {-120, 0}, {100, 100})})),
            Box("Later", {150, 0}, {400, 400}),
            Box("Ghost", {0, 0}, {900, 900}, json::array()),
            UiNode("Group", {{"sizeDelta", {900, 900}}}, json::array({{{"type", "CanvasGroup"}, {"blocksRaycasts", false}}}),
                   json::array({Box("InGroup", {0, 0}, {900, 900})})),
        })),
        UiNode("Overlay", json::object(), json::array({{{"type", "Canvas"}, {"sortingOrder", 5}}}),
               json::array({Box("OnTop", {0, -300}, {200, 200})})),
    }));
    // Ghost covers most of the screen and comes after Back and Later, so it would win most of the
    // checks below if it still took raycasts.
    Find("Ghost")->GetComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(Top({540, 960}), "Later");         // a later sibling covers an earlier one
    // BackChild is centred at x = 420 and spans 370 to 470. Later starts at 490, so at 400 only
    // the child and its parent compete.
    EXPECT_EQ(Top({400, 960}), "BackChild");     // a child covers its parent
    // x = 360 is left of the child's edge at 370 but inside Back, which starts at 340.
    EXPECT_EQ(Top({360, 1100}), "Back");         // outside the child, the parent
    EXPECT_EQ(Top({540, 660}), "OnTop");         // a canvas sorted higher covers the others
    EXPECT_EQ(Top({100, 600}), "none");          // raycast-off image and a group that lets pointers through
    std::vector<EventSystem::RaycastResult> all;
    // The full list runs from the topmost hit down. BackChild is absent because it ends at x =
    // 470, and Ghost and InGroup because they let pointers through.
    EventSystem::RaycastAll(scene(), {540, 960}, all);
    std::vector<std::string> names;
    for (auto& h : all) names.push_back(h.gameObject->name);
    EXPECT_EQ(names, (std::vector<std::string>{"Later", "Back"}));
}

TEST_F(EventSystemTest, SlidingOffAHeldObjectSendsExitWhileItKeepsThePressAndDrag) {
    json rec = {{"type", "Recorder"}};
    LoadObjects(UiRoot(json::array({Box("Button", {0, 0}, {200, 200}, json::array({rec}))})));
    Recorder::Log().clear();
    Pointer(PointerPhase::Down, {540, 960});
    Pointer(PointerPhase::Move, {560, 960});  // still over it
    // The button ends at x = 640, so 900 is well outside it, yet the drag events keep going to it.
    Pointer(PointerPhase::Move, {900, 960});  // slides off
    Pointer(PointerPhase::Move, {560, 960});  // and back on
    Pointer(PointerPhase::Up, {560, 960});
    // The first move of 20 pixels is enough to begin the drag. Exit and enter come before the drag
    // event of the same move, and the release gives up, click, enddrag and then exit. The click
    // still counts because the pointer is back on the button.
    EXPECT_EQ(Recorder::Log(), (std::vector<std::string>{"enter:Button", "down:Button", "begindrag:Button",
                                                         "drag:Button", "exit:Button", "drag:Button", "enter:Button",
                                                         "drag:Button", "up:Button", "click:Button",
                                                         "enddrag:Button", "exit:Button"}));
}

TEST_F(EventSystemTest, AClickNeedsPressAndReleaseOnTheSameObject) {
    json rec = {{"type", "Recorder"}};
    LoadObjects(UiRoot(json::array({Box("A", {-200, 0}, {200, 200}, json::array({rec})),
                                    Box("B", {200, 0}, {200, 200}, json::array({rec}))})));
    Recorder::Log().clear();
    Tap({340, 960});
    // A tap ends with exit, because a lifted finger is no longer over anything.
    EXPECT_EQ(Recorder::Log(), (std::vector<std::string>{"enter:A", "down:A", "up:A", "click:A", "exit:A"}));
    Recorder::Log().clear();
    // Pressed on A, released on B: A gets its release, nobody a click.
    Pointer(PointerPhase::Down, {340, 960});
    // B is centred at x = 740. The press belongs to A, so A must hear of the release even though
    // the pointer is elsewhere, or it would stay pressed.
    Pointer(PointerPhase::Up, {740, 960});
    EXPECT_EQ(std::count(Recorder::Log().begin(), Recorder::Log().end(), "click:A") +
                  std::count(Recorder::Log().begin(), Recorder::Log().end(), "click:B"),
              0);
    EXPECT_NE(std::find(Recorder::Log().begin(), Recorder::Log().end(), "up:A"), Recorder::Log().end());
}

TEST_F(EventSystemTest, HandlersAreFoundUpTheHierarchyAndPointersAreIndependent) {
    json rec = {{"type", "Recorder"}};
    // Icon has an Image but no handlers, so a press on it is passed up to Left, and the log shows
    // Left's name.
    LoadObjects(UiRoot(json::array({
        Box("Left", {-300, 0}, {300, 300}, json::array({rec}), json::array({Box("Icon", {0, 0}, {100, 100})})),
        Box("Right", {300, 0}, {300, 300}, json::array({rec})),
    })));
    Recorder::Log().clear();
    // Two fingers: one holds the left box (through its icon), the other taps the right one.
    Pointer(PointerPhase::Down, {240, 960}, 1);
    // The last argument is the pointer id. This whole tap happens while pointer 1 is still down.
    Tap({840, 960}, 2);
    Pointer(PointerPhase::Up, {240, 960}, 1);
    // Right's tap runs from enter to exit without disturbing Left, whose click arrives when its
    // own finger lifts. With one press shared by both fingers, Left would lose its click.
    EXPECT_EQ(Recorder::Log(), (std::vector<std::string>{"enter:Left", "down:Left", "enter:Right", "down:Right",
                                                         "up:Right", "click:Right", "exit:Right", "up:Left",
                                                         "click:Left", "exit:Left"}));
}

TEST_F(EventSystemTest, ADragTakenByAParentEndsTheChildsPressWithoutAClick) {
    // A button inside a dragging panel (a list item in a scroll view).
    LoadObjects(UiRoot(json::array({Box("Panel", {0, 0}, {800, 800}, json::array({{{"type", "Recorder"}}}),
                                        json::array({Box("Item", {0, 0}, {300, 100},
                                                         json::array({{{"type", "Button"}}}))}))})));
    int clicks = 0;
    auto* button = Find("Item")->GetComponent<Button>();
    button->onClick.AddListener([&] { ++clicks; });
    // A plain tap first shows that the button works inside the panel, so an unchanged count after
    // the drag means the drag gave no click.
    Tap({540, 960});
    EXPECT_EQ(clicks, 1);
    Recorder::Log().clear();
    // The press starts on Item, but the handler for dragging is the Recorder on Panel. Once the
    // panel takes the drag, the button has to let go of its press.
    Drag({540, 960}, {540, 1100}, 4);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->IsPressed());
    // Shows that the panel really received the drag and was told of its end.
    EXPECT_NE(std::find(Recorder::Log().begin(), Recorder::Log().end(), "enddrag:Panel"), Recorder::Log().end());
}

TEST_F(EventSystemTest, ButtonsIgnoreInputWhileAGroupAboveThemIsNotInteractable) {
    LoadObjects(UiRoot(json::array({UiNode("Screen", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}},
                                           json::array({{{"type", "CanvasGroup"}}}),
                                           json::array({Box("Go", {0, 0}, {300, 300}, json::array({{{"type", "Button"}}}))}))})));
    int clicks = 0;
    Find("Go")->GetComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    // The lock is on the parent and the button itself isn't touched, so the tap is ignored because
    // of the group alone.
    Find("Screen")->GetComponent<CanvasGroup>()->interactable = false;
    Tap({540, 960});
    EXPECT_EQ(clicks, 0);
    Find("Screen")->GetComponent<CanvasGroup>()->interactable = true;
    // The same tap at the same place now counts, which shows that the first was ignored and not
    // saved up: the total is 1, not 2.
    Tap({540, 960});
    EXPECT_EQ(clicks, 1);
}
