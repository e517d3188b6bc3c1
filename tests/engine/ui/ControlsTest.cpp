/*
 * Checks UI controls whose behaviour depends on other objects: selectables below canvas groups,
 * toggles sharing a group, and animation clips that drive objects by path. Each test builds a
 * small hierarchy from JSON, changes it through input or directly on the components, and reads the
 * result back. The animation tests step frames of a fixed length, so the clip time reached can be
 * worked out. Several tests change the hierarchy or the state list midway, to show that answers
 * follow the present state and not one remembered from earlier.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/ui/AnimationController.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "support/UiFixture.h"

using namespace engine;
using nlohmann::json;
using testing_support::LogCapture;
using testing_support::UiNode;
using testing_support::UiRoot;
using testing_support::UiTest;

namespace {

// The toggle helpers share one log, `changes`, where "2+" means that tab 2 went on and "0-" that
// tab 0 went off.
class ControlsTest : public UiTest {
protected:
    // Three 200-wide toggles side by side in one group, the first on.
    void Tabs(bool allowSwitchOff) {
        json tabs = json::array();
        for (int i = 0; i < 3; ++i)
            tabs.push_back(UiNode("Tab" + std::to_string(i), {{"anchoredPosition", {-300 + 300 * i, 0}}, {"sizeDelta", {200, 200}}},
                                  json::array({{{"type", "Image"}},
                                               {{"type", "Toggle"}, {"isOn", i == 0}, {"group", {{"ref", "group"}}}}})));
        json group = UiNode("Group", {{"sizeDelta", {1080, 400}}},
                            json::array({{{"type", "ToggleGroup"}, {"allowSwitchOff", allowSwitchOff}}}), tabs);
        // The toggles name their group by this id, so it must be set before the layout is loaded.
        group["id"] = "group";
        LoadObjects(UiRoot(json::array({group})));
        // The listeners are added after the first frame, so changes made while the group settles
        // its starting state don't get into the log.
        Frames(1);
        for (int i = 0; i < 3; ++i)
            Tab(i).onValueChanged.AddListener([this, i](bool on) { changes.push_back(std::to_string(i) + (on ? "+" : "-")); });
    }
    Toggle& Tab(int i) { return *Find("Tab" + std::to_string(i))->GetComponent<Toggle>(); }
    // One digit for each tab, from left to right: "100" means that just the first is on.
    std::string States() {
        std::string s;
        for (int i = 0; i < 3; ++i) s += Tab(i).isOn ? '1' : '0';
        return s;
    }
    // Follows the positions given in Tabs, from a screen centre of (540, 960): x is 240, 540 and
    // 840 for tabs 0, 1 and 2.
    Vector2 At(int i) { return {540.0f - 300 + 300 * i, 960}; }
    std::vector<std::string> changes;
};

} // namespace

// A control asks every frame whether the groups above it let it be used: whatever changes above it
// between two asks, the second answer is the one for the hierarchy as it is now.
TEST_F(ControlsTest, AControlIsUsableAsTheGroupsAboveItAllowNowWhateverChanged) {
    // `usable` is the answer expected once `act` has run. `change` labels the case in a failure
    // message.
    struct Case {
        const char* change;
        std::function<void()> act;
        bool usable;
    };
    // Looks the group up by name at each call, because every run builds new objects and a pointer
    // kept from an earlier run would be stale.
    auto group = [this](const char* name) { return Find(name)->GetComponent<CanvasGroup>(); };
    const Case cases[] = {
        {"nothing", [] {}, true},
        {"its panel locked", [&] { group("Panel")->interactable = false; }, false},
        {"a locking group added above the panel",
         [this] { Find("Outer")->AddComponent<CanvasGroup>()->interactable = false; }, false},
        {"moved under a locked box",
         [this] { Find("Button")->transform().SetParent(&Find("Locked")->transform()); }, false},
        {"the panel moved under a locked box",
         [this] { Find("Panel")->transform().SetParent(&Find("Locked")->transform()); }, false},
        {"a group of its own that ignores those above, over a locked panel",
         [&] {
             // The panel is locked first, so the button can only stay usable if its own group cuts
             // it off from the groups above.
             group("Panel")->interactable = false;
             Find("Button")->AddComponent<CanvasGroup>()->ignoreParentGroups = true;
         },
         true},
    };
    // These cases start from a locked panel and take the lock away, the opposite direction to the
    // list above.
    const Case unlocks[] = {
        {"the locked panel's group switched off",
         [&] { group("Panel")->SetEnabled(false); }, true},
        {"the locked panel's group destroyed",
         [&] {
             scene().Destroy(group("Panel"));
             // A frame passes after Destroy, so the control is asked once the group is really
             // gone.
             Frames(1);
         },
         true},
    };
    // Builds a fresh hierarchy for each case: Outer holds Panel, which holds Button, and Locked
    // stands beside Outer as a place to move things under.
    auto run = [&](const Case& c, bool lockFirst) {
        SCOPED_TRACE(c.change);
        json button = UiNode("Button", {{"sizeDelta", {200, 100}}}, json::array({{{"type", "Image"}}, {{"type", "Button"}}}));
        json panel = UiNode("Panel", {{"sizeDelta", {600, 600}}}, json::array({{{"type", "CanvasGroup"}}}), json::array({button}));
        json outer = UiNode("Outer", {{"sizeDelta", {800, 800}}}, json::array(), json::array({panel}));
        json locked = UiNode("Locked", {{"sizeDelta", {100, 100}}},
                             json::array({{{"type", "CanvasGroup"}, {"interactable", false}}}));
        std::vector<GameObject*> roots = LoadObjects(UiRoot(json::array({outer, locked})));
        Frames(1);
        if (lockFirst) group("Panel")->interactable = false;
        auto* control = Find("Button")->GetComponent<Selectable>();
        ASSERT_NE(control, nullptr);
        // Asking before the change matters as much as asking after it. If the control kept its
        // first answer, the second check would catch it.
        EXPECT_EQ(control->IsInteractable(), !lockFirst) << "before";
        c.act();
        EXPECT_EQ(control->IsInteractable(), c.usable) << "after";
        // The next run uses the same names, and Find goes by name, so the old objects must be gone
        // before it starts.
        for (GameObject* g : roots) scene().Destroy(g);
        Frames(1);
    };
    for (const Case& c : cases) run(c, false);
    for (const Case& c : unlocks) run(c, true);
}

TEST_F(ControlsTest, AToggleGroupKeepsOneTabOnAndReportsBothChanges) {
    Tabs(false);
    EXPECT_EQ(States(), "100");
    Tap(At(2));
    EXPECT_EQ(States(), "001");
    // One tap gives two reports, the tab that loses its place first and then the one that gains
    // it.
    EXPECT_EQ(changes, (std::vector<std::string>{"0-", "2+"}));
    changes.clear();
    Tap(At(2)); // the one on stays on
    EXPECT_EQ(States(), "001");
    EXPECT_TRUE(changes.empty());
}

TEST_F(ControlsTest, AGroupThatAllowsNoneLetsTheLastTabSwitchOff) {
    Tabs(true);
    // Tab 0 is the one already on. With allowSwitchOff it goes off and no other tab takes its
    // place, so there is a single report.
    Tap(At(0));
    EXPECT_EQ(States(), "000");
    EXPECT_EQ(changes, std::vector<std::string>{"0-"});
}

TEST_F(ControlsTest, AnimationStatesPlayByNameAndHoldTheirLastFrame) {
    // Curve keys are pairs of time and value, and an empty path means the controller's own object.
    // The last key of Show is at 0.5, which makes that the state's length.
    json states = {{{"name", "Show"},
                    {"tracks", {{{"path", "Panel"}, {"property", "scale"}, {"curve", {{0, 0}, {0.5, 1}}}},
                                {{"path", ""}, {"property", "alpha"}, {"curve", {{0, 0}, {0.5, 1}}}},
                                {{"path", "Panel"}, {"property", "anchoredPositionY"}, {"curve", {{0, -100}, {0.5, 0}}}}}}},
                   {{"name", "Spin"}, {"loop", true}, {"tracks", {{{"path", "Panel"}, {"property", "rotationZ"},
                                                                    {"curve", {{0, 0}, {1, 360}}}}}}}};
    json modal = UiNode("Modal", json::object(),
                        json::array({{{"type", "CanvasGroup"}}, {{"type", "AnimationController"}, {"states", states}}}),
                        json::array({UiNode("Panel", {{"sizeDelta", {400, 400}}}, json::array({{{"type", "Image"}}}))}));
    LoadObjects(UiRoot(json::array({modal})));
    auto* animator = Find("Modal")->GetComponent<AnimationController>();
    auto* group = Find("Modal")->GetComponent<CanvasGroup>();
    auto& panel = Find("Panel")->transform();
    auto* rect = Find("Panel")->GetComponent<RectTransform>();
    EXPECT_FLOAT_EQ(animator->GetStateLength("Show"), 0.5f);
    // A state that doesn't exist has the length -1, which cannot be mistaken for a real one.
    EXPECT_FLOAT_EQ(animator->GetStateLength("Hide"), -1);

    animator->Play("Show");
    // No frame has run since Play, so Play itself must put the objects at the clip's first values.
    // Otherwise the panel could be drawn once at full size.
    EXPECT_FLOAT_EQ(panel.localScale().x, 0);
    EXPECT_FLOAT_EQ(group->alpha, 0);
    EXPECT_FLOAT_EQ(rect->anchoredPosition.y, -100);
    // 10 frames of 0.025 s make 0.25 s of the 0.5 s clip. The bounds are wide because the exact
    // shape of the curve between keys isn't the point here.
    Frames(10, 0.025f); // half way
    EXPECT_GT(panel.localScale().x, 0.1f);
    EXPECT_LT(panel.localScale().x, 0.9f);
    EXPECT_TRUE(animator->IsPlaying());
    // 20 more frames bring the time to 0.75 s, past the end, where the last values must hold and
    // the clip counts as finished.
    Frames(20, 0.025f);
    EXPECT_FLOAT_EQ(panel.localScale().x, 1);
    EXPECT_FLOAT_EQ(group->alpha, 1);
    EXPECT_FLOAT_EQ(rect->anchoredPosition.y, 0);
    EXPECT_FALSE(animator->IsPlaying());

    // Another state replaces the one playing; a looping one keeps going.
    animator->Play("Spin");
    // 60 frames make 1.5 s, longer than the 1 s loop, so a state that didn't loop would have
    // stopped by now.
    Frames(60, 0.025f);
    EXPECT_TRUE(animator->IsPlaying());
    EXPECT_EQ(animator->currentState(), "Spin");

    LogCapture log;
    // Asking for an unknown state is logged as an error and leaves the current one playing.
    animator->Play("Hide");
    EXPECT_TRUE(log.ContainsError("no state 'Hide'"));
    EXPECT_EQ(animator->currentState(), "Spin");
}

// A clip reads its states and the objects it animates as they are at each frame: a state renamed,
// moved or added after it started, or an animated object renamed, is honoured at the next frame.
TEST_F(ControlsTest, AnimationFollowsItsStatesAndItsObjectsAsTheyAreNow) {
    // Builds a track that runs from one value to another over one second. Together the checks
    // before Shrink is played use 23 frames, 0.575 s, so the clip doesn't reach its end in
    // between.
    auto track = [](const char* path, const char* property, float from, float to) {
        return json{{"path", path}, {"property", property}, {"curve", {{0, from}, {1, to}}}};
    };
    json states = {{{"name", "Grow"}, {"tracks", {track("Panel/Inner", "scaleX", 0, 1)}}},
                   {{"name", "Slide"}, {"tracks", {track("Panel", "anchoredPositionX", 0, 100)}}}};
    json inner = UiNode("Inner", {{"sizeDelta", {100, 100}}});
    json modal = UiNode("Modal", json::object(), json::array({{{"type", "AnimationController"}, {"states", states}}}),
                        json::array({UiNode("Panel", {{"sizeDelta", {400, 400}}}, json::array(), json::array({inner}))}));
    LoadObjects(UiRoot(json::array({modal})));
    auto* animator = Find("Modal")->GetComponent<AnimationController>();
    GameObject* innerObject = Find("Inner");
    auto* panel = Find("Panel")->GetComponent<RectTransform>();

    // The curves are copied, since the list they come from is renamed, extended and cut further
    // down. The checks compare against these copies at the animator's own time.
    const Curve grow = animator->states[0].tracks[0].curve, slide = animator->states[1].tracks[0].curve;
    auto scale = [&] { return innerObject->transform().localScale().x; };

    animator->Play("Grow");
    Frames(10, 0.025f);
    // Makes sure that time has moved on, as the comparison below would mean little at time 0.
    EXPECT_GT(animator->time(), 0.2f);
    EXPECT_FLOAT_EQ(scale(), grow.Evaluate(animator->time()));

    // Renamed, the object is no longer at the track's path and stays as it was; named back, it follows again.
    innerObject->name = "Other";
    const float held = scale();
    Frames(10, 0.025f);
    EXPECT_FLOAT_EQ(scale(), held);
    innerObject->name = "Inner";
    Frames(1, 0.025f);
    EXPECT_GT(scale(), held);
    // The object takes the curve's value for the present time and doesn't carry on from where it
    // was held.
    EXPECT_FLOAT_EQ(scale(), grow.Evaluate(animator->time()));

    // The playing state's name now names another state: that one plays on from the same time.
    const float grown = scale();
    // After both renames "Grow" finds the sliding track, so the panel moves and the inner object's
    // scale stays where it was.
    animator->states[0].name = "Shrink";
    animator->states[1].name = "Grow";
    Frames(1, 0.025f);
    EXPECT_FLOAT_EQ(panel->anchoredPosition.x, slide.Evaluate(animator->time()));
    EXPECT_FLOAT_EQ(scale(), grown);
    EXPECT_TRUE(animator->IsPlaying());

    // A state added in front (the list grows and moves) changes nothing for the one playing.
    const float slid = panel->anchoredPosition.x;
    AnimationState front;
    front.name = "Fade";
    // The order is now Fade, Shrink, Grow, so the state that is playing has moved from index 1 to
    // index 2.
    animator->states.insert(animator->states.begin(), front);
    Frames(1, 0.025f);
    EXPECT_GT(panel->anchoredPosition.x, slid);
    EXPECT_FLOAT_EQ(panel->anchoredPosition.x, slide.Evaluate(animator->time()));

    // Played again, a state starts over; one no longer there stops the clip where it is.
    animator->Play("Shrink");
    // Shrink is the first state under its new name and still scales from 0 to 1, so starting it
    // over puts the scale back to 0.
    EXPECT_NEAR(innerObject->transform().localScale().x, 0, 1e-6f);
    EXPECT_EQ(animator->currentState(), "Shrink");
    // Index 1 is Shrink since Fade was put in front, so this removes the very state that is
    // playing.
    animator->states.erase(animator->states.begin() + 1);
    Frames(4, 0.025f);
    EXPECT_NEAR(innerObject->transform().localScale().x, 0, 1e-6f);
    EXPECT_FALSE(animator->IsPlaying());
    EXPECT_FLOAT_EQ(animator->GetStateLength("Shrink"), -1);
}

// Both mistakes are found while the template is built, before a state is played: a property that
// can't be animated, and a path that leads to no object below the controller.
TEST_F(ControlsTest, AClipThatAnimatesWhatIsNotThereIsATemplateError) {
    struct Case {
        json track;
        const char* reason;
    } cases[] = {{{{"path", "Panel"}, {"property", "colour"}, {"curve", {{0, 0}}}}, "unknown property 'colour'"},
                 {{{"path", "Nowhere"}, {"property", "scale"}, {"curve", {{0, 0}}}}, "'Nowhere', which is not below it"}};
    for (const Case& c : cases) {
        json modal = UiNode("Modal", json::object(),
                            json::array({{{"type", "AnimationController"},
                                          {"states", {{{"name", "Show"}, {"tracks", json::array({c.track})}}}}}}),
                            json::array({UiNode("Panel", json::object())}));
        try {
            BuildTemplate(modal);
            // Names the expected reason, since the cases share one loop and the failure would
            // otherwise not tell which track was accepted.
            FAIL() << "accepted " << c.reason;
        } catch (const AssetError& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
}
