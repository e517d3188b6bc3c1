/*
 * Drives a scene through frames and checks the order and the effect of what it does. In the
 * lifecycle tests a component writes each callback it gets to a shared journal; a test loads or
 * instantiates objects, advances time with Frames, then compares the journal, whole or filtered to
 * one step. The journal is static and outlives a test, so the fixture empties it before each one.
 * The tests on world poses leave it aside: one hierarchy is read and then written to, a twin takes
 * the same writes, and both must agree exactly.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/assets/Reflect.h"
#include "support/EngineFixture.h"

using namespace engine;
using testing_support::EngineTest;
using testing_support::LogCapture;

namespace {

// Returned by reference, so components append to the same list the tests read and clear. Being
// static, it carries entries from one test to the next unless it is cleared.
std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
}

// Writes every lifecycle step it receives into the journal as "<tag>:<step>".
class Probe : public Component {
    SKY_TYPE(Probe, Component)
public:
    std::string tag;
    // Returned by ExecutionOrder. Lower values go first: -100 runs before 0, and 0 before 5.
    int order = 0;
    Ref<Probe> partner;
    Ref<GameObject> target;
    // Not reflected, so it cannot be given in the object's JSON; a test sets it on the loaded
    // component.
    bool throwInUpdate = false;
    int ExecutionOrder() const override { return order; }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        // Noted before the throw, so an update that fails still leaves its entry and can be
        // counted.
        Note("Update");
        if (throwInUpdate) throw std::runtime_error("boom");
    }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationFocus(bool f) override { Note(f ? "Focus" : "Unfocus"); }
    // Makes these fields settable from JSON. The two Ref fields are written there as {"ref": id},
    // which is how a template links its own objects to each other.
    void Reflect(Reflector& r) override {
        r.Field("tag", tag);
        r.Field("order", order);
        r.Field("partner", partner);
        r.Field("target", target);
    }
    void Note(const std::string& step) { Journal().push_back(tag + ":" + step); }
};

// Instantiates a template under its own object while being activated.
class Spawner : public Component {
    SKY_TYPE(Spawner, Component)
public:
    // A plain pointer that owns nothing: whoever sets it must keep the template alive until the
    // spawner has been enabled.
    GameObject* templ = nullptr;
    // Runs while the scene is still activating the owning object, so the copy joins the hierarchy
    // in the middle of that work. Without a template it does nothing.
    void OnEnable() override {
        if (templ) Engine::Current().scene().Instantiate(*templ, &transform());
    }
};

class SceneTest : public EngineTest {
protected:
    // The base goes first because engine() is used right after it. Probe has to be registered
    // before a test builds objects from JSON, where the component is known only by its type name.
    void SetUp() override {
        EngineTest::SetUp();
        engine().types().Register<Probe>();
        Journal().clear();
    }
    // The tag repeats the object's name, so journal entries read as object names. The extra pair
    // of braces makes "components" an array holding one object.
    static nlohmann::json ProbeObject(const std::string& name, int order = 0) {
        return {{"name", name}, {"components", {{{"type", "Probe"}, {"tag", name}, {"order", order}}}}};
    }
    // Gives the tags that logged exactly this step, in journal order. The colon must stand right
    // before the match: for "Update", "a:Update" yields "a", while "a:FixedUpdate" ends in the
    // same letters but has a 'd' there and is passed over.
    static std::vector<std::string> Steps(const std::string& step) {
        std::vector<std::string> out;
        for (auto& e : Journal())
            if (e.size() > step.size() && e.compare(e.size() - step.size(), step.size(), step) == 0 &&
                e[e.size() - step.size() - 1] == ':')
                out.push_back(e.substr(0, e.size() - step.size() - 1));
        return out;
    }
};

} // namespace

// An object finishes both Awake and OnEnable before its child gets Awake. A child may therefore
// count on an enabled parent, but a parent's OnEnable runs before its children have been woken.
TEST_F(SceneTest, InstantiationRunsCreationThenActivationObjectByObjectParentFirst) {
    nlohmann::json t = ProbeObject("root");
    t["children"] = {ProbeObject("child")};
    t["children"][0]["children"] = {ProbeObject("grandchild")};
    auto tmpl = BuildTemplate(t);
    scene().Instantiate(*tmpl);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"root:Awake", "root:OnEnable", "child:Awake", "child:OnEnable",
                                                   "grandchild:Awake", "grandchild:OnEnable"}));
}

TEST_F(SceneTest, StartRunsOnceBeforeTheFirstPhysicsStepAndFrame) {
    LoadObjects(ProbeObject("a"));
    // Drops the entries written during loading, so that only the steps of the two frames are
    // compared.
    Journal().clear();
    // Each frame is as long as one physics step, so each gives one FixedUpdate. Start appears in
    // the first frame alone, ahead of that frame's physics.
    Frames(2, 0.02f);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"a:Start", "a:FixedUpdate", "a:Update", "a:LateUpdate",
                                                   "a:FixedUpdate", "a:Update", "a:LateUpdate"}));
}

// Five steps in 0.1 s make a step of 0.02 s. Ten frames of 0.002 s add up to one such step, so
// time too short for a step has to be carried over to the next frame instead of being dropped.
TEST_F(SceneTest, FixedStepsFollowGameTimeWhateverTheFrameRate) {
    LoadObjects(ProbeObject("a"));
    Frames(1, 0.1f); // five physics steps in one long frame
    EXPECT_EQ(Steps("FixedUpdate").size(), 5u);
    Journal().clear();
    Frames(10, 0.002f); // ten short frames make one step
    EXPECT_EQ(Steps("FixedUpdate").size(), 1u);
    EXPECT_EQ(Steps("Update").size(), 10u);
}

TEST_F(SceneTest, ASceneStartsInExecutionOrder) {
    // Listed out of order on purpose: load order would give late, first, mid.
    LoadObjects({ProbeObject("late", 5), ProbeObject("first", -100), ProbeObject("mid", 0)});
    EXPECT_EQ(Steps("Awake"), (std::vector<std::string>{"first", "mid", "late"}));
    Frames(1);
    EXPECT_EQ(Steps("Start"), (std::vector<std::string>{"first", "mid", "late"}));
    // The frame above already logged an Update for each object; without the clear the names would
    // appear twice.
    Journal().clear();
    Frames(1);
    EXPECT_EQ(Steps("Update"), (std::vector<std::string>{"first", "mid", "late"}));
}

TEST_F(SceneTest, DestructionIsDeferredAndHandlesThenTestFalse) {
    auto objs = LoadObjects(ProbeObject("a"));
    Ref<GameObject> handle(objs[0]);
    // Three kinds of handle are followed, to the object, to its component and to its transform,
    // since all of them must turn false together.
    Ref<Probe> probe(objs[0]->GetComponent<Probe>());
    Ref<Transform> place(&objs[0]->transform()); // lives and dies with its object
    scene().Destroy(objs[0]);
    EXPECT_TRUE(handle); // still there until the frame ends
    EXPECT_TRUE(place);
    Frames(1);
    EXPECT_FALSE(handle);
    EXPECT_FALSE(probe);
    EXPECT_FALSE(place);
    // One entry means that OnDestroy ran once, at the end of the frame and not also at the
    // request.
    EXPECT_EQ(Steps("OnDestroy"), (std::vector<std::string>{"a"}));
    EXPECT_TRUE(scene().Roots().empty());
}

// Twenty frames of 0.02 s reach 0.4 s, short of the 0.5 s delay; six more reach 0.52 s and pass
// it.
TEST_F(SceneTest, DelayedDestructionWaitsForGameTime) {
    auto objs = LoadObjects(ProbeObject("a"));
    Ref<GameObject> handle(objs[0]);
    scene().Destroy(objs[0], 0.5f);
    Frames(20, 0.02f);
    EXPECT_TRUE(handle);
    Frames(6, 0.02f);
    EXPECT_FALSE(handle);
}

TEST_F(SceneTest, DestructionsDueTogetherGoInTheOrderAskedWhateverTheirDelays) {
    std::vector<GameObject*> objs;
    for (const char* name : {"a", "b", "c", "d", "e", "f"}) objs.push_back(LoadObjects(ProbeObject(name))[0]);
    // Handle to "c", the one object whose delay does not run out in this test.
    Ref<GameObject> later(objs[2]);
    struct Ask {
        int object;
        float delay;
    };
    // The numbers index a to f, so the requests come as f, b, c, d, a, e. After one frame of 0.05
    // s the delays of all but c have passed. Order of request gives f, b, d, a, e, where sorting
    // by due time would have put d first and f last.
    for (const Ask& ask : {Ask{5, 0.03f}, Ask{1, 0.01f}, Ask{2, 10.0f}, Ask{3, 0.0f}, Ask{0, 0.02f}, Ask{4, 0.01f}})
        scene().Destroy(objs[static_cast<size_t>(ask.object)], ask.delay);
    Frames(1, 0.05f);
    EXPECT_EQ(Steps("OnDestroy"), (std::vector<std::string>{"f", "b", "d", "a", "e"}));
    EXPECT_TRUE(later) << "ten seconds away";
    // A second frame shows that the five are not destroyed again and that c still waits.
    Frames(1, 0.05f);
    EXPECT_EQ(Steps("OnDestroy").size(), 5u);
}

TEST_F(SceneTest, DeactivationIsImmediateAndStopsSteps) {
    auto objs = LoadObjects(ProbeObject("a"));
    Frames(1);
    // Checked with no frame in between: OnDisable has to run inside the call itself, unlike
    // destruction, which waits.
    objs[0]->SetActive(false);
    EXPECT_EQ(Journal().back(), "a:OnDisable");
    Journal().clear();
    Frames(2);
    EXPECT_TRUE(Journal().empty());
    objs[0]->SetActive(true);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"a:OnEnable"})); // created once only
}

// The references run both ways, from root down to its child and from the child up to root. The
// partner field is a Ref<Probe> but is given an object's id, so it has to resolve to the Probe on
// that object.
TEST_F(SceneTest, ACopyIsIndependentAndItsInternalReferencesPointIntoTheCopy) {
    nlohmann::json t = ProbeObject("root");
    t["id"] = "root";
    t["components"][0]["target"] = {{"ref", "model"}};
    t["children"] = {ProbeObject("model")};
    t["children"][0]["id"] = "model";
    t["children"][0]["components"][0]["partner"] = {{"ref", "root"}};
    auto tmpl = BuildTemplate(t);
    GameObject* a = scene().Instantiate(*tmpl);
    GameObject* b = scene().Instantiate(*tmpl);
    // Only the first copy is moved; the second must still be at its origin when it is checked
    // below.
    a->transform().SetLocalPosition({1, 2, 3});
    Probe* pa = a->GetComponent<Probe>();
    Probe* pb = b->GetComponent<Probe>();
    ASSERT_TRUE(pa->target);
    // Each copy's target must be its own child. Pointing at the template's child or at the other
    // copy's would fail here.
    EXPECT_EQ(pa->target.get(), &a->transform().GetChild(0).gameObject());
    EXPECT_EQ(pb->target.get(), &b->transform().GetChild(0).gameObject());
    EXPECT_EQ(pa->target->GetComponent<Probe>()->partner.get(), pa);
    EXPECT_EQ(b->transform().localPosition(), Vector3(0));
    // The template itself never ran.
    EXPECT_FALSE(tmpl->GetComponent<Probe>()->isActiveAndEnabled());
}

TEST_F(SceneTest, ObjectsCreatedDuringActivationAreActivatedOnce) {
    auto tmpl = BuildTemplate(ProbeObject("spawned"));
    auto root = std::make_unique<GameObject>("root");
    // The template is set before the object enters the scene, because OnEnable reads it during
    // Adopt.
    root->AddComponent<Spawner>()->templ = tmpl.get();
    // The copy becomes a child of root while root is being activated. It could be reached twice,
    // once by its own instantiation and once as a child of root, yet each step may be logged only
    // once.
    scene().Adopt(std::move(root));
    EXPECT_EQ(Steps("Awake"), (std::vector<std::string>{"spawned"}));
    EXPECT_EQ(Steps("OnEnable"), (std::vector<std::string>{"spawned"}));
}

TEST_F(SceneTest, ReparentingKeepsTheWorldPose) {
    GameObject* a = scene().CreateObject("a");
    GameObject* b = scene().CreateObject("b");
    a->transform().SetPosition({10, 0, 0});
    a->transform().SetRotation(math::AngleAxis(90, math::Up()));
    b->transform().SetPosition({1, 2, 3});
    // The new parent is both moved and turned by 90 degrees, so keeping the world pose means
    // working out a new local one. That passes through rotation arithmetic, hence the tolerance
    // instead of exact equality.
    b->transform().SetParent(&a->transform());
    EXPECT_NEAR(glm::distance(b->transform().position(), Vector3(1, 2, 3)), 0.0f, 1e-4f);
    b->transform().SetParent(nullptr);
    EXPECT_NEAR(glm::distance(b->transform().position(), Vector3(1, 2, 3)), 0.0f, 1e-4f);
    // Leaving the parent makes b a root again, listed once beside a.
    EXPECT_EQ(scene().Roots().size(), 2u);
    // An object cannot be its own parent; the call refuses with an exception.
    EXPECT_THROW(a->transform().SetParent(&a->transform()), std::invalid_argument);
}

TEST_F(SceneTest, AFailingStepIsLoggedWithTheComponentAndTheGameGoesOn) {
    // The test needs the exception from Update to be logged rather than to come out of Frames, so
    // this static flag is turned off before any frame runs.
    Scene::rethrowExceptions = false;
    LogCapture log;
    auto objs = LoadObjects({ProbeObject("bad"), ProbeObject("good")});
    objs[0]->GetComponent<Probe>()->throwInUpdate = true;
    Frames(2);
    EXPECT_TRUE(log.ContainsError("Probe on 'bad' failed in Update: boom"));
    // Two objects over two frames. A failure neither skips the component after it nor stops the
    // failing one from being updated in the next frame.
    EXPECT_EQ(Steps("Update").size(), 4u); // both ran in both frames
}

TEST_F(SceneTest, FocusReachesEveryActiveComponent) {
    LoadObjects({ProbeObject("a"), ProbeObject("b")});
    engine().SetFocus(false);
    engine().SetFocus(false); // no change, no second call
    EXPECT_EQ(Steps("Unfocus"), (std::vector<std::string>{"a", "b"}));
    // Shutting down takes the focus away too, but here it is already gone. The journal is
    // independent of the engine, so it can still be read afterwards.
    engine().Shutdown(); // already unfocused: nothing more
    EXPECT_EQ(Steps("Unfocus").size(), 2u);
}

TEST_F(SceneTest, FindObjectOfTypeSkipsInactiveObjects) {
    auto objs = LoadObjects({ProbeObject("a"), ProbeObject("b")});
    // Both objects match and the first one loaded is returned. As objects are switched off the
    // search moves on to the next, and gives null when no active one is left.
    EXPECT_EQ(scene().FindObjectOfType<Probe>()->tag, "a");
    objs[0]->SetActive(false);
    EXPECT_EQ(scene().FindObjectOfType<Probe>()->tag, "b");
    objs[1]->SetActive(false);
    EXPECT_EQ(scene().FindObjectOfType<Probe>(), nullptr);
}

namespace {
// A kept pose read back equals the pose of a chain that was never read.
void ExpectSamePose(const Transform& kept, const Transform& fresh) {
    // Compared exactly, with no tolerance: both chains go through the same arithmetic on the same
    // values, and a tolerance could let a slightly outdated pose pass.
    EXPECT_EQ(kept.position(), fresh.position());
    EXPECT_EQ(kept.rotation(), fresh.rotation());
    EXPECT_EQ(kept.lossyScale(), fresh.lossyScale());
    EXPECT_EQ(kept.localToWorldMatrix(), fresh.localToWorldMatrix());
    EXPECT_EQ(kept.forward(), fresh.forward());
    // Goes from world to local space, the inverse direction, which the reads above do not cover.
    EXPECT_EQ(kept.InverseTransformPoint({1, 2, 3}), fresh.InverseTransformPoint({1, 2, 3}));
}
} // namespace

// World poses are kept between reads: after any write on the way up, a kept pose is what the same
// chain with the same change gives when it was never read before.
TEST_F(SceneTest, KeptWorldPosesFollowEveryWriteAboveThem) {
    // A named write to the upper two objects of a chain. The leaf, whose pose is compared, is
    // never written to directly.
    struct Change {
        const char* what;
        std::function<void(Transform& top, Transform& middle)> apply;
    };
    const Change changes[] = {
        {"the top moves", [](Transform& t, Transform&) { t.SetLocalPosition({5, -2, 7}); }},
        {"the top turns", [](Transform& t, Transform&) { t.SetLocalEulerAngles({10, 80, -30}); }},
        {"the top grows", [](Transform& t, Transform&) { t.SetLocalScale({2, 1, 0.5f}); }},
        {"the middle turns toward a point", [](Transform&, Transform& m) { m.LookAt({30, 4, -9}); }},
        {"the middle is set in world space", [](Transform&, Transform& m) { m.SetPosition({1, 2, 3}); }},
        {"the middle is placed and turned in world space at once",
         [](Transform&, Transform& m) { m.SetPositionAndRotation({1, 2, 3}, math::Euler({20, -70, 5})); }},
        {"the middle leaves the top, keeping its world pose", [](Transform&, Transform& m) { m.SetParent(nullptr); }},
    };
    // Builds top > middle > leaf, returns the leaf and hands the other two back through the
    // reference parameters. Turns, offsets and a scale of 3 are spread over the levels, so a wrong
    // value higher up shows in the leaf.
    auto chain = [this](const std::string& tag, GameObject*& top, GameObject*& middle) {
        top = scene().CreateObject("top" + tag);
        top->transform().SetLocalPosition({1, 2, 3});
        top->transform().SetLocalEulerAngles({0, 45, 0});
        middle = scene().CreateObject("middle" + tag, &top->transform());
        middle->transform().SetLocalPosition({0, 0, 4});
        middle->transform().SetLocalScale(Vector3(3));
        GameObject* leaf = scene().CreateObject("leaf" + tag, &middle->transform());
        leaf->transform().SetLocalPosition({1, 0, 0});
        leaf->transform().SetLocalEulerAngles({0, 0, 90});
        return leaf;
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        scene().Clear();
        GameObject *top, *middle;
        GameObject* leaf = chain("A", top, middle);
        // Read everything once, so it is kept.
        (void)leaf->transform().position(), (void)leaf->transform().rotation();
        (void)leaf->transform().lossyScale(), (void)leaf->transform().localToWorldMatrix();
        (void)leaf->transform().InverseTransformPoint({1, 2, 3});
        // The leaf's values were read just above, so they are kept and may now be outdated.
        c.apply(top->transform(), middle->transform());
        GameObject *freshTop, *freshMiddle;
        // Built only now and changed before the test reads it, so the leaf's pose cannot come from
        // a read made before the change.
        GameObject* fresh = chain("B", freshTop, freshMiddle);
        c.apply(freshTop->transform(), freshMiddle->transform());
        ExpectSamePose(leaf->transform(), fresh->transform());
    }
}

// A move leaves the world rotations and scales below kept, a turn the scales: a later write of
// another kind above must still reach them, however the writes and reads interleave.
TEST_F(SceneTest, KeptWorldPosesFollowASeriesOfWritesOfDifferentKinds) {
    using Write = std::function<void(Transform& top)>;
    // Each write builds on the current value, so repeating one still changes something: two moves
    // shift the top by (2, -4, 1) in all.
    const Write move = [](Transform& t) { t.SetLocalPosition(t.localPosition() + Vector3(1, -2, 0.5f)); };
    const Write turn = [](Transform& t) { t.SetLocalEulerAngles(t.localEulerAngles() + Vector3(5, 20, -10)); };
    const Write grow = [](Transform& t) { t.SetLocalScale(t.localScale() * Vector3(2, 1, 0.5f)); };
    struct Series {
        const char* what;
        std::vector<Write> writes;
        // Without reads in between, the second write finds values still outdated from the first;
        // with them, it finds values brought up to date again. Both states have to be handled.
        bool readBetween;
    };
    const Series series[] = {
        {"move, then turn", {move, turn}, false},
        {"move, then turn, read between", {move, turn}, true},
        {"move, then grow", {move, grow}, false},
        {"turn, then grow, read between", {turn, grow}, true},
        {"turn, move, turn", {turn, move, turn}, false},
        {"grow, move, turn, move", {grow, move, turn, move}, true},
    };
    auto chain = [this](const std::string& tag, GameObject*& top) {
        top = scene().CreateObject("top" + tag);
        top->transform().SetLocalEulerAngles({0, 45, 0});
        GameObject* middle = scene().CreateObject("middle" + tag, &top->transform());
        middle->transform().SetLocalPosition({0, 0, 4});
        middle->transform().SetLocalEulerAngles({30, 0, 0});
        GameObject* leaf = scene().CreateObject("leaf" + tag, &middle->transform());
        leaf->transform().SetLocalPosition({1, 0, 0});
        return leaf;
    };
    // Reads the parent as well, so that the middle object keeps values of its own. The transform
    // passed in must have a parent.
    auto readAll = [](const Transform& t) {
        (void)t.position(), (void)t.rotation(), (void)t.lossyScale(), (void)t.localToWorldMatrix();
        (void)t.parent()->rotation(), (void)t.parent()->lossyScale(), (void)t.InverseTransformPoint({1, 2, 3});
    };
    for (const Series& s : series) {
        SCOPED_TRACE(s.what);
        scene().Clear();
        GameObject *top, *freshTop;
        GameObject* leaf = chain("A", top);
        readAll(leaf->transform());
        for (const Write& w : s.writes) {
            w(top->transform());
            if (s.readBetween) readAll(leaf->transform());
        }
        GameObject* fresh = chain("B", freshTop);
        for (const Write& w : s.writes) w(freshTop->transform());
        ExpectSamePose(leaf->transform(), fresh->transform());
        // The middle object is compared too, since an outdated rotation there could otherwise go
        // unnoticed.
        EXPECT_EQ(leaf->transform().parent()->rotation(), fresh->transform().parent()->rotation());
    }
}

// Each branch keeps only some kinds of value: a write that makes none of them stale passes a branch
// by, yet a later write of another kind must still reach what it keeps.
TEST_F(SceneTest, KeptWorldPosesOfSomeKindsFollowWritesThatPassedThemBy) {
    // Bits that combine with |, so one number tells which values a branch keeps. Zero means that
    // the branch is not read before the writes.
    enum Read { Position = 1, Rotation = 2, Scale = 4, Matrix = 8 };
    using Write = std::function<void(Transform& top)>;
    const Write move = [](Transform& t) { t.SetLocalPosition(t.localPosition() + Vector3(1, -2, 0.5f)); };
    const Write turn = [](Transform& t) { t.SetLocalEulerAngles(t.localEulerAngles() + Vector3(5, 20, -10)); };
    const Write grow = [](Transform& t) { t.SetLocalScale(t.localScale() * Vector3(2, 1, 0.5f)); };
    struct Case {
        const char* what;
        int readA, readB; // what the two branches keep before the writes
        std::vector<Write> writes;
    };
    // In the first case the move outdates the position kept at c but not the scale kept at a. The
    // grow that follows must still find a, although the move had nothing to do there.
    const Case cases[] = {
        {"one branch keeps its scale, the other its position: move, then grow", Scale, Position, {move, grow}},
        {"one branch keeps its scale and rotation: move, then turn", Scale | Rotation, 0, {move, turn}},
        {"one branch keeps its rotation, the other its matrix: move, turn, grow", Rotation, Matrix,
         {move, turn, grow}},
        {"both keep their scales: turn, move, grow", Scale, Scale, {turn, move, grow}},
        {"one keeps everything, one nothing: grow, move", Position | Rotation | Scale | Matrix, 0, {grow, move}},
    };
    auto read = [](const Transform& t, int what) {
        if (what & Position) (void)t.position();
        if (what & Rotation) (void)t.rotation();
        if (what & Scale) (void)t.lossyScale();
        if (what & Matrix) (void)t.localToWorldMatrix();
    };
    // top > middle > a, and top > middle > b > c: b's branch is read at its leaf c.
    struct Tree {
        GameObject *top, *a, *c;
    };
    // The middle object and b are not returned, as no test step reads them directly. A write at
    // the top has to get past both to reach what c keeps.
    auto tree = [this](const std::string& tag) {
        Tree t;
        t.top = scene().CreateObject("top" + tag);
        t.top->transform().SetLocalEulerAngles({0, 45, 0});
        GameObject* middle = scene().CreateObject("middle" + tag, &t.top->transform());
        middle->transform().SetLocalPosition({0, 0, 4});
        middle->transform().SetLocalEulerAngles({30, 0, 0});
        t.a = scene().CreateObject("a" + tag, &middle->transform());
        t.a->transform().SetLocalPosition({1, 0, 0});
        GameObject* b = scene().CreateObject("b" + tag, &middle->transform());
        b->transform().SetLocalScale({1, 2, 3});
        t.c = scene().CreateObject("c" + tag, &b->transform());
        t.c->transform().SetLocalPosition({0, 3, 0});
        t.c->transform().SetLocalEulerAngles({0, 0, 60});
        return t;
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        scene().Clear();
        Tree kept = tree("A");
        // Each branch reads only its own kinds of value, which leaves the two holding different
        // things under the same parent.
        read(kept.a->transform(), k.readA);
        read(kept.c->transform(), k.readB);
        for (const Write& w : k.writes) w(kept.top->transform());
        Tree fresh = tree("B");
        for (const Write& w : k.writes) w(fresh.top->transform());
        ExpectSamePose(kept.a->transform(), fresh.a->transform());
        ExpectSamePose(kept.c->transform(), fresh.c->transform());
    }
}

// One world-space write of both is what the two writes give, bit for bit, under a turned and
// scaled parent.
TEST_F(SceneTest, PlacingAndTurningAtOnceGivesWhatTheTwoWritesGive) {
    GameObject* parent = scene().CreateObject("parent");
    parent->transform().SetLocalPosition({3, -1, 2});
    parent->transform().SetLocalEulerAngles({10, 130, -20});
    parent->transform().SetLocalScale({2, 0.5f, 1});
    GameObject* once = scene().CreateObject("once", &parent->transform());
    GameObject* twice = scene().CreateObject("twice", &parent->transform());
    // Position and rotation are world values; under this parent the local ones differ from them,
    // so both ways have to convert.
    const Vector3 p{4, 5, -6};
    const Quaternion q = math::Euler({-30, 75, 12});
    once->transform().SetPositionAndRotation(p, q);
    // Position first, then rotation: turning an object about its own origin leaves its world
    // position where it was.
    twice->transform().SetPosition(p);
    twice->transform().SetRotation(q);
    // The stored local values are compared before the world poses, so a failure shows whether the
    // conversion itself differs.
    EXPECT_EQ(once->transform().localPosition(), twice->transform().localPosition());
    EXPECT_EQ(once->transform().localRotation(), twice->transform().localRotation());
    ExpectSamePose(once->transform(), twice->transform());
}
