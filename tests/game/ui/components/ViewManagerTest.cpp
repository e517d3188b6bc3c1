/*
 * Drives a view manager with small screen templates written to a temporary directory. The screens
 * append create, restore and dispose entries to one shared list, and the tests compare that list
 * with the manager's stack of names. The stack can hold many names while at most one view is live:
 * a covered view is disposed and built again when it is uncovered. Modals lie above the stack and
 * leave the view below alive. Start has to be called before the manager is used, since it loads
 * the scene and finds the manager.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/ui/AnimationController.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/StaticInstances.h"
#include "game/ui/components/Modal.h"
#include "game/ui/components/Notification.h"
#include "game/ui/components/View.h"
#include "game/ui/components/ViewManager.h"
#include "support/UiFixture.h"

using namespace skyace;
using nlohmann::json;
using testing_support::LogCapture;
using testing_support::TempDir;
using testing_support::UiNode;

namespace {

// One list for all screen classes, so the order of events between different screens is kept. It is
// static and outlives a test, which is why SetUp clears it.
std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}

// Screens that report what happens to them. `tag` tells the templates apart; `serial` the instances.
template <class Base> class Reporting : public Base {
public:
    std::string tag;
    int serial = 0;
    void Awake() override {
        Base::Awake();
        // Being static in a template, the counter exists once per Base. Serials can be compared
        // between two TestViews, but not between a view and a modal.
        static int next = 0;
        serial = ++next;
        // The tag is already filled in from the template at this point; the expected lists depend
        // on that.
        Events().push_back("create " + tag);
    }
    void Restore() override { Events().push_back("restore " + tag); }
    void Dispose() override {
        // Recorded on the call and before the base class acts, so the entry marks when disposal
        // was asked for, not when a fade has finished.
        Events().push_back("dispose " + tag);
        Base::Dispose();
    }
    // Lets the template's JSON set the tag. The base fields are reflected first so that they keep
    // working.
    void Reflect(engine::Reflector& r) override {
        Base::Reflect(r);
        r.Field("tag", tag);
    }
};

// SKY_TYPE names ViewBase as the parent; the Reporting layer between them is not registered as a
// type of its own.
class TestView : public Reporting<ViewBase> {
    SKY_TYPE(TestView, ViewBase)
};
class TestIntView : public Reporting<View<int>> {
    SKY_TYPE(TestIntView, View<int>)
public:
    std::vector<int> applied;
    // Records the value and then leaves the work to the base, so the list shows how often and with
    // what data was applied.
    int ApplyData(int data) override {
        applied.push_back(data);
        return View<int>::ApplyData(data);
    }
};
// Like the game's modals, it does not register on activation: only the manager initialises it.
class TestModal : public Reporting<Modal<int>> {
    SKY_TYPE(TestModal, Modal<int>)
public:
    void OnEnable() override {}
    std::vector<int> applied;
    int ApplyData(int data) override {
        applied.push_back(data);
        return Modal<int>::ApplyData(data);
    }
};
// Shares its value type with TestModal, which the tests on replacing a modal and on the common
// stored value need.
class OtherModal : public Reporting<Modal<int>> {
    SKY_TYPE(OtherModal, Modal<int>)
};
class TestNotice : public Reporting<NotificationBase> {
    SKY_TYPE(TestNotice, NotificationBase)
};
class TestIntNotice : public Reporting<Notification<int>> {
    SKY_TYPE(TestIntNotice, Notification<int>)
};
// Never authored under its own name: the template "LoneModal" carries a TestModal.
class LoneModal : public Modal<int> {
    SKY_TYPE(LoneModal, Modal<int>)
};
// Not a screen at all.
class Decoration : public CoreBehaviour {
    SKY_TYPE(Decoration, CoreBehaviour)
};

// Builds a full-size screen template. The name doubles as the tag, fades adds the CanvasGroup that
// fading works on, and hide adds a "Hide" animation.
json Screen(const std::string& name, const std::string& type, bool fades, bool hide = false) {
    json comps = json::array({{{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}},
                              {{"type", type}, {"tag", name}}});
    if (fades) comps.push_back({{"type", "CanvasGroup"}});
    // The curve takes the scale from 1 at 0 s to 0 at 0.5 s, which gives the hide phase its length
    // of half a second.
    if (hide)
        comps.push_back({{"type", "AnimationController"},
                         {"states", {{{"name", "Hide"}, {"tracks", {{{"path", ""}, {"property", "scale"},
                                                                      {"curve", {{0, 1}, {0.5, 0}}}}}}}}}});
    return {{"name", name}, {"components", comps}};
}

class ViewManagerTest : public testing_support::UiTest {
protected:
    std::string AssetsDir() const override { return m_Assets.path(); }

    // The order matters: the templates are written first so that they exist when the base sets up
    // the engine on this directory, and the types are registered afterwards because that needs the
    // engine.
    void SetUp() override {
        Write("ViewA", Screen("ViewA", "TestView", false));
        Write("ViewB", Screen("ViewB", "TestView", false));
        Write("ViewC", Screen("ViewC", "TestView", false));
        Write("Faded", Screen("Faded", "TestView", true));
        Write("TestIntView", Screen("TestIntView", "TestIntView", false));
        Write("TestModal", Screen("TestModal", "TestModal", true, true));
        Write("OtherModal", Screen("OtherModal", "OtherModal", false, true));
        Write("TestNotice", Screen("TestNotice", "TestNotice", true));
        Write("TestIntNotice", Screen("TestIntNotice", "TestIntNotice", false));
        Write("LoneModal", Screen("LoneModal", "TestModal", false));
        // A valid view apart from one button, whose event names a method TestView does not have.
        // The id "self" lets that event refer to its own object, so the method is the part that
        // cannot be resolved.
        json broken = Screen("Broken", "TestView", false);
        broken["components"].push_back({{"type", "Button"}, {"onClick", {{{"target", {{"ref", "self"}, {"component", "TestView"}}},
                                                                          {"method", "Vanish"}}}}});
        broken["id"] = "self";
        Write("Broken", broken);
        // This template loads properly, but none of its components is a screen.
        Write("NoScreen", {{"name", "NoScreen"}, {"components", {{{"type", "RectTransform"}}, {{"type", "Decoration"}}}}});
        testing_support::UiTest::SetUp();
        // LoneModal is left out: no template asks for that type, it serves only as a type to look
        // up.
        auto& t = engine().types();
        t.Register<TestView>();
        t.Register<TestIntView>();
        t.Register<TestModal>();
        t.Register<OtherModal>();
        t.Register<TestNotice>();
        t.Register<TestIntNotice>();
        t.Register<Decoration>();
        Events().clear();
    }

    void Write(const std::string& path, const json& j) { m_Assets.PutResource(path, j.dump(2)); }

    // The core and a manager whose three roots are children of its canvas, modals over views.
    ViewManager& Start(const std::string& initialView = "") {
        json stretch = {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}};
        json core = {{"name", "Core"},
                     {"components", {{{"type", "CoreEngine"}, {"m_Storage", {{"m_Storages", json::array()}}}}}}};
        json manager = {{"type", "ViewManager"},
                        {"m_InitialView", initialView},
                        {"m_ViewManagerInternalSettings",
                         {{"ViewsRoot", {{"ref", "views"}, {"component", "RectTransform"}}},
                          {"ModalRoot", {{"ref", "modals"}, {"component", "RectTransform"}}},
                          {"NotificationRoot", {{"ref", "notes"}, {"component", "RectTransform"}}}}}};
        json ui = UiNode("UI", stretch, json::array({{{"type", "Canvas"}}, {{"type", "EventSystem"}}, manager}),
                         json::array({UiNode("Views", stretch), UiNode("Modals", stretch), UiNode("Notifications", stretch)}));
        // The indexes follow the order of the child list just above; if that order changes, the
        // ids must change with it.
        ui["children"][0]["id"] = "views";
        ui["children"][1]["id"] = "modals";
        ui["children"][2]["id"] = "notes";
        LoadObjects(json::array({core, ui}));
        // The initial view is pushed when the core starts, so a frame has to pass before the stack
        // is read.
        Frames(1);
        m_Manager = scene().FindObjectOfType<ViewManager>();
        return *m_Manager;
    }

    ViewManager& vm() { return *m_Manager; }
    // Gives null both when no view of that name is live and when the live one is of another class.
    template <class T = TestView> T* LiveAs(const std::string& view) { return dynamic_cast<T*>(vm().Live(view)); }
    std::vector<std::string> Stack() { return vm().ViewsStack(); }
    // Objects of a template's name under a root, destroyed ones excluded.
    size_t CountUnder(const std::string& root, const std::string& name) {
        // Disposed objects can stay under their root until the frame ends, so counting all
        // children would give too many.
        size_t n = 0;
        engine::Transform& t = Find(root)->transform();
        for (size_t i = 0; i < t.childCount(); ++i)
            if (t.GetChild(i).gameObject().name == name && !t.GetChild(i).gameObject().IsDestroyScheduled()) ++n;
        return n;
    }
    // Empties the list as it reads it, so each comparison covers just what happened since the last
    // call.
    std::vector<std::string> TakeEvents() {
        std::vector<std::string> e = Events();
        Events().clear();
        return e;
    }

    TempDir m_Assets;
    // Null until Start has run, and vm() dereferences it without a check.
    ViewManager* m_Manager = nullptr;
};

using Strings = std::vector<std::string>;

} // namespace

TEST_F(ViewManagerTest, TheInitialViewIsPushedWhenTheCoreStarts) {
    Start("ViewA");
    EXPECT_EQ(Stack(), Strings{"ViewA"});
    ASSERT_NE(LiveAs("ViewA"), nullptr);
    EXPECT_TRUE(LiveAs("ViewA")->IsInitialized());
    EXPECT_EQ(CountUnder("Views", "ViewA"), 1u);
    EXPECT_EQ(vm().CurrentCanvas(), Find("UI")->GetComponent<engine::Canvas>());
}

TEST_F(ViewManagerTest, PushDisposesTheTopAndPopBuildsTheViewBelowAnew) {
    Start();
    vm().Push("ViewA");
    EXPECT_EQ(Stack(), Strings{"ViewA"});
    // The serial is kept instead of the pointer, because a new object could be given the address
    // of the old one.
    int first = LiveAs("ViewA")->serial;
    TakeEvents();

    LogCapture log;
    vm().Push("ViewB");
    EXPECT_TRUE(log.Contains("Destroy => ViewA"));
    // The old top is disposed before the new view is created, not the other way round.
    EXPECT_EQ(TakeEvents(), (Strings{"dispose ViewA", "create ViewB"}));
    EXPECT_EQ(Stack(), (Strings{"ViewA", "ViewB"}));
    // Two names are on the stack, but only the top one has an instance.
    EXPECT_EQ(vm().LiveViewCount(), 1u);
    EXPECT_EQ(vm().Live("ViewA"), nullptr);
    // The disposed view has no CanvasGroup, so one frame is enough for its object to go.
    Frames(1);
    EXPECT_EQ(CountUnder("Views", "ViewA"), 0u);

    vm().Pop();
    EXPECT_TRUE(log.Contains("Destroy => ViewB"));
    EXPECT_EQ(TakeEvents(), (Strings{"dispose ViewB", "create ViewA"}));
    EXPECT_EQ(Stack(), Strings{"ViewA"});
    ASSERT_NE(LiveAs("ViewA"), nullptr);
    EXPECT_NE(LiveAs("ViewA")->serial, first);
}

TEST_F(ViewManagerTest, TheSameViewPushedTwiceStandsTwiceWithOneInstance) {
    Start();
    vm().Push("ViewA");
    vm().Push("ViewA");
    EXPECT_EQ(Stack(), (Strings{"ViewA", "ViewA"}));
    EXPECT_EQ(vm().LiveViewCount(), 1u);
    Frames(1);
    EXPECT_EQ(CountUnder("Views", "ViewA"), 1u);
    TakeEvents();
    // The name below is the same, and still the instance is thrown away and built anew rather than
    // kept.
    vm().Pop();
    EXPECT_EQ(TakeEvents(), (Strings{"dispose ViewA", "create ViewA"}));
    EXPECT_EQ(Stack(), Strings{"ViewA"});
    vm().Pop();
    EXPECT_EQ(TakeEvents(), Strings{"dispose ViewA"});
    EXPECT_TRUE(Stack().empty());
    vm().Pop(); // nothing left: nothing happens
    EXPECT_TRUE(TakeEvents().empty());
}

TEST_F(ViewManagerTest, PopWithAModalOpenClosesItAndRestoresTheViewBelow) {
    Start("ViewA");
    vm().Push("ViewB");
    // The modal does not enter the stack, so it can be closed without touching the names there.
    vm().Modal("TestModal", 3);
    ASSERT_EQ(vm().OpenModalCount(), 1u);
    EXPECT_EQ(CountUnder("Modals", "TestModal"), 1u);
    TakeEvents();

    vm().Pop();
    // ViewB stayed alive under the modal, so it is restored; no create entry appears. Only the
    // second Pop takes ViewB off the stack.
    EXPECT_EQ(TakeEvents(), (Strings{"dispose TestModal", "restore ViewB"}));
    EXPECT_EQ(Stack(), (Strings{"ViewA", "ViewB"}));
    EXPECT_EQ(vm().OpenModalCount(), 0u);
    ASSERT_NE(LiveAs("ViewB"), nullptr);

    vm().Pop();
    EXPECT_EQ(TakeEvents(), (Strings{"dispose ViewB", "create ViewA"}));
    EXPECT_EQ(Stack(), Strings{"ViewA"});
}

TEST_F(ViewManagerTest, OpeningAModalClosesTheOneOpen) {
    Start("ViewA");
    vm().Modal("OtherModal", 1);
    TakeEvents();
    vm().Modal("TestModal", 2);
    // Only one modal is open at a time. The old one is disposed before the new one is created, and
    // the view below gets no restore in between.
    EXPECT_EQ(TakeEvents(), (Strings{"dispose OtherModal", "create TestModal"}));
    EXPECT_EQ(vm().OpenModalCount(), 1u);
    EXPECT_EQ(vm().GetModal<OtherModal>(), nullptr);
    EXPECT_NE(vm().GetModal<TestModal>(), nullptr);
    EXPECT_EQ(Stack(), Strings{"ViewA"});
}

TEST_F(ViewManagerTest, HomePopsEveryViewBuildingEachOneBelowOnTheWay) {
    Start("ViewA");
    vm().Push("ViewB");
    vm().Push("ViewC");
    TakeEvents();
    vm().Home();
    // Home acts like repeated pops: each step creates the view below, which the next step
    // disposes. Three views give three disposals and two creations. Code in a view's start-up
    // therefore runs even when the view is just passed through.
    EXPECT_EQ(TakeEvents(), (Strings{"dispose ViewC", "create ViewB", "dispose ViewB", "create ViewA", "dispose ViewA"}));
    EXPECT_TRUE(Stack().empty());
    EXPECT_EQ(vm().LiveViewCount(), 0u);
    vm().Home();
    EXPECT_TRUE(TakeEvents().empty());
}

TEST_F(ViewManagerTest, GetModalFindsTheOpenModalByItsClassName) {
    Start("ViewA");
    LogCapture log;
    EXPECT_EQ(vm().GetModal<TestModal>(), nullptr);
    // The lookup logs the class name it searches for even when no modal is open.
    EXPECT_TRUE(log.Contains("modal => TestModal"));
    vm().Modal("TestModal", 4);
    TestModal* modal = vm().GetModal<TestModal>();
    ASSERT_NE(modal, nullptr);
    EXPECT_EQ(modal->gameObject().Parent(), Find("Modals"));
    vm().Pop();
    EXPECT_EQ(vm().GetModal<TestModal>(), nullptr);
}

TEST_F(ViewManagerTest, AViewNameWithoutAScreenTemplateIsAnError) {
    Start("ViewA");
    for (const char* name : {"NoScreen", "Missing", "Sub/Missing"}) {
        SCOPED_TRACE(name);
        // A failed push leaves no view live, so each pass needs a fresh one to lose. The stack
        // keeps these names, and depth is 2, 3 and 4 over the three passes.
        vm().Push("ViewA");
        size_t depth = Stack().size();
        try {
            vm().Push(name);
            FAIL() << "no error";
        } catch (const ViewNameError& e) {
            EXPECT_STREQ(e.what(), "Неверное имя, проверьте соответствие имен");
        }
        // Nothing recorded; the previous top was disposed already.
        EXPECT_EQ(Stack().size(), depth);
        // The order inside Push shows here: the old top is disposed before the new template is
        // looked up, so an error leaves the name on the stack without an instance.
        EXPECT_EQ(vm().LiveViewCount(), 0u);
        EXPECT_THROW(vm().Modal(name, 1), ViewNameError);
        EXPECT_EQ(vm().OpenModalCount(), 0u);
    }
}

TEST_F(ViewManagerTest, AMalformedScreenTemplateFailsWithTheReasonInTheLog) {
    Start("ViewA");
    LogCapture log;
    EXPECT_THROW(vm().Push("Broken"), ViewNameError);
    // The exception is the same type as for a missing template; the log entry is what tells the
    // two cases apart.
    EXPECT_TRUE(log.ContainsError("unknown binding TestView.Vanish"));
    EXPECT_EQ(Stack(), Strings{"ViewA"});
}

TEST_F(ViewManagerTest, AModalOfAnotherClassUnderTheNameIsABadCast) {
    Start("ViewA");
    vm().Modal("LoneModal", 1);
    // The lookup by class name finds the entry, but its component is a TestModal. A wrong class is
    // thus reported by an exception, while null means that no such modal is open.
    EXPECT_THROW(vm().GetModal<LoneModal>(), std::bad_cast);
}

TEST_F(ViewManagerTest, AModalTemplateWithoutModalBaseIsRecordedAsNone) {
    Start("ViewA");
    vm().Modal("ViewB");
    // The object is a view and lands under the views root even though it was opened through Modal.
    EXPECT_EQ(CountUnder("Views", "ViewB"), 1u);
    EXPECT_EQ(vm().OpenModalCount(), 1u);
    TakeEvents();
    // The entry counts as an open modal: Pop closes "it" and stays on the view.
    vm().Pop();
    // The entry holds no modal, so there is nothing to dispose; closing it removes the entry and
    // restores the view on the stack.
    EXPECT_EQ(TakeEvents(), Strings{"restore ViewA"});
    EXPECT_EQ(vm().OpenModalCount(), 0u);
    EXPECT_EQ(Stack(), Strings{"ViewA"});
    Frames(2);
    // The object itself outlives its entry, since closing had no modal to act on.
    EXPECT_EQ(CountUnder("Views", "ViewB"), 1u);
}

TEST_F(ViewManagerTest, AViewFadesInAndOutOverAQuarterSecond) {
    Start("ViewA");
    vm().Push("Faded");
    auto* view = LiveAs("Faded");
    auto* group = view->GetComponent<engine::CanvasGroup>();
    // The group is transparent before any frame has run, so the view does not flash up at full
    // strength.
    EXPECT_FLOAT_EQ(group->alpha, 0);
    Frames(5, 0.025f);
    // After 0.125 s, half of the quarter second, alpha is already above 0.6, so the fade is faster
    // at the start than a straight line.
    EXPECT_GT(group->alpha, 0.6f);
    EXPECT_LT(group->alpha, 1);
    // Eleven frames make 0.275 s, just past the end of the fade.
    Frames(6, 0.025f);
    EXPECT_FLOAT_EQ(group->alpha, 1);

    engine::Ref<engine::GameObject> object(&view->gameObject());
    vm().Push("ViewB");
    // Input is cut as soon as the fade-out begins, but the view counts as disposed only later.
    // During the fade it is still on screen without reacting.
    EXPECT_FALSE(group->interactable);
    EXPECT_FALSE(view->IsDisposed());
    Frames(9, 0.025f); // 0.225 s
    ASSERT_TRUE(object);
    EXPECT_GT(group->alpha, 0);
    // 11 * 0.025 = 0.275 s, past the quarter second, so the object is gone.
    Frames(2, 0.025f);
    EXPECT_FALSE(object);
}

TEST_F(ViewManagerTest, AViewWithoutACanvasGroupGoesAtTheEndOfTheFrame) {
    Start("ViewA");
    engine::Ref<engine::GameObject> object(&LiveAs("ViewA")->gameObject());
    vm().Push("ViewB");
    // With nothing to fade, destruction is scheduled during Push itself. The Ref stays valid until
    // the frame has run.
    EXPECT_TRUE(object->IsDestroyScheduled());
    Frames(1);
    EXPECT_FALSE(object);
}

TEST_F(ViewManagerTest, AModalHidesForHalfASecondBeforeItsFadeOut) {
    Start("ViewA");
    vm().Modal("TestModal", 1);
    auto* modal = vm().GetModal<TestModal>();
    auto* group = modal->GetComponent<engine::CanvasGroup>();
    auto* animator = modal->GetComponent<engine::AnimationController>();
    // Fifteen frames are 0.3 s, enough for the fade-in of 0.25 s to finish, so any later change of
    // alpha belongs to closing.
    Frames(15, 0.02f);
    ASSERT_FLOAT_EQ(group->alpha, 1);
    engine::Ref<engine::GameObject> object(&modal->gameObject());

    vm().Pop();
    EXPECT_EQ(animator->currentState(), "Hide");
    Frames(24, 0.02f); // 0.48 s: still hiding, input on, not fading
    // The hide animation and the fade run one after the other, and input stays on during the
    // first.
    EXPECT_TRUE(group->interactable);
    EXPECT_FLOAT_EQ(group->alpha, 1);
    Frames(2, 0.02f); // 0.52 s: fading
    EXPECT_FALSE(group->interactable);
    Frames(10, 0.02f); // 0.72 s
    ASSERT_TRUE(object);
    EXPECT_GT(group->alpha, 0);
    // Hiding takes 0.5 s and fading 0.25 s, so the end lies at 0.75 s: the object is there after
    // 36 frames (0.72 s) and gone after 39 (0.78 s).
    Frames(3, 0.02f); // 0.78 s
    EXPECT_FALSE(object);
}

TEST_F(ViewManagerTest, AModalPoppedTwicePopsTheManagerOnce) {
    Start("ViewA");
    vm().Push("ViewB");
    vm().Modal("TestModal", 1);
    auto* modal = vm().GetModal<TestModal>();
    modal->Pop();
    // No frame has passed, so the closing modal still exists and can be called. If this second
    // call reached the manager it would take ViewB off the stack.
    modal->Pop();
    EXPECT_EQ(Stack(), (Strings{"ViewA", "ViewB"}));
    EXPECT_NE(vm().Live("ViewB"), nullptr);
}

TEST_F(ViewManagerTest, DataIsAppliedOnceBeforeTheModalShows) {
    Start("ViewA");
    vm().Modal("TestModal", 9);
    auto* modal = vm().GetModal<TestModal>();
    // Exactly one entry: neither opening the modal nor initialising it applies the value a second
    // time.
    EXPECT_EQ(modal->applied, std::vector<int>{9});
    EXPECT_TRUE(modal->IsInitialized());
    EXPECT_EQ(modal->Data(), 9);
}

TEST_F(ViewManagerTest, EveryModalOfOneValueTypeSharesTheStoredValue) {
    Start("ViewA");
    // A view with the same value type, to show that views and modals keep their values apart: it
    // still has 5 after the modals have stored 1 and 7.
    vm().Push<int>("TestIntView", 5);
    vm().Modal("OtherModal", 1);
    // Opening the next modal closes this one, but its hide animation keeps the object alive. As no
    // frame runs in between, the pointer can still be read below.
    auto* other = vm().GetModal<OtherModal>();
    vm().Modal("TestModal", 7);
    auto* modal = vm().GetModal<TestModal>();
    // This modal was opened with 1 and now reports 7, because the value is held per type and not
    // per instance. Data() on a closing modal can therefore change under it.
    EXPECT_EQ(other->Data(), 7);
    EXPECT_EQ(modal->Data(), 7);
    EXPECT_EQ(LiveAs<TestIntView>("TestIntView")->Data(), 5);

    // A screen initialised without data of its own shows the stored value...
    auto* copy = scene()
                     .Instantiate(*engine().resources().TryLoadTemplate("TestModal"), &Find("Modals")->transform())
                     ->GetComponent<TestModal>();
    // The copy was made without the manager and TestModal does nothing in OnEnable, so no data has
    // been applied yet.
    EXPECT_TRUE(copy->applied.empty());
    copy->Initialize();
    EXPECT_EQ(copy->applied, std::vector<int>{7});
    // ...and once applied, a second initialisation applies nothing more.
    copy->Initialize();
    EXPECT_EQ(copy->applied, std::vector<int>{7});
}

TEST_F(ViewManagerTest, PushAndPopWithDataHandTheValueToTheScreenThatBecomesCurrent) {
    Start("ViewA");
    vm().Push<int>("TestIntView", 5);
    EXPECT_EQ(LiveAs<TestIntView>("TestIntView")->applied.back(), 5);
    vm().Modal("TestModal", 1);
    // Closing the modal uncovers a view that is still live, and that instance receives the 8.
    vm().Pop<int>(8);
    auto* view = LiveAs<TestIntView>("TestIntView");
    EXPECT_EQ(view->applied.back(), 8);
    EXPECT_EQ(view->Data(), 8);
    vm().Push("ViewB");
    vm().Pop<int>(11);
    // Here ViewB covered the view and had it disposed, so the 11 goes to a newly built instance.
    // The view is fetched again for that reason.
    EXPECT_EQ(LiveAs<TestIntView>("TestIntView")->applied.back(), 11);
    // A screen that takes no data of that kind.
    vm().Push("ViewC");
    vm().Push("ViewB");
    // The value is meant for the view that becomes current, which is ViewC. It is a plain TestView
    // without data, so handing it an int is an error.
    EXPECT_THROW(vm().Pop<int>(1), std::invalid_argument);
}

TEST_F(ViewManagerTest, NotificationsAreHandedOutAndReportTheirStartAndEnd) {
    Start("ViewA");
    NotificationBase* note = vm().Notification("TestNotice");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->gameObject().Parent(), Find("Notifications"));
    EXPECT_TRUE(note->IsInitialized());
    std::vector<std::string> seen;
    auto* group = note->GetComponent<engine::CanvasGroup>();
    note->OnStart.Add([&] { seen.push_back("start"); });
    // Reads the input state at the moment the event is raised, which the checks after Dispose
    // could not reconstruct.
    note->OnComplete.Add([&, group] { seen.push_back(group->interactable ? "complete, input on" : "complete, input off"); });
    // The manager has already initialised the notice before these handlers were added; this second
    // call raises OnStart again, and so the handler sees it once.
    note->Initialize();
    EXPECT_EQ(seen, Strings{"start"});
    note->Dispose();
    // OnComplete is raised before input is switched off, and input is off by the time Dispose
    // returns.
    EXPECT_EQ(seen, (Strings{"start", "complete, input on"}));
    EXPECT_FALSE(group->interactable);

    Notification<int>* typed = vm().Notification<int>("TestIntNotice", 4);
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->Data(), 4);
    // The manager keeps neither.
    EXPECT_EQ(Stack(), Strings{"ViewA"});
    EXPECT_EQ(vm().OpenModalCount(), 0u);
    // ViewB has a valid screen template, so the name is accepted; the failure is that its screen
    // is not a notification.
    EXPECT_THROW(vm().Notification("ViewB"), std::bad_cast);
}
