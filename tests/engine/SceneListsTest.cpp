// The scene keeps lists instead of searching itself: the components each repeating step calls, and
// the components of each class for searches by class. Whatever happens to the scene, they must give
// exactly what a walk over the whole scene gives, in the same order.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/EngineFixture.h"

using namespace engine;
using testing_support::EngineTest;

namespace {

std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

class Tagged : public Component {
    SKY_TYPE(Tagged, Component)
public:
    std::string tag;
    int order = 0;
    int ExecutionOrder() const override { return order; }
};
// Uses the frame step only.
class Framer : public Tagged {
    SKY_TYPE(Framer, Tagged)
public:
    void Update() override { Calls().push_back(tag + ":Update"); }
};
// Uses the physics step only.
class Stepper : public Tagged {
    SKY_TYPE(Stepper, Tagged)
public:
    void FixedUpdate() override { Calls().push_back(tag + ":FixedUpdate"); }
};
// Uses every step.
class Busy : public Framer {
    SKY_TYPE(Busy, Framer)
public:
    void FixedUpdate() override { Calls().push_back(tag + ":FixedUpdate"); }
    void LateUpdate() override { Calls().push_back(tag + ":LateUpdate"); }
};
// Uses none.
class Still : public Tagged {
    SKY_TYPE(Still, Tagged)
};

// Which steps a component's class uses, as the test knows it.
bool UsesStep(const Component& c, const std::string& step) {
    if (dynamic_cast<const Busy*>(&c)) return true;
    if (dynamic_cast<const Framer*>(&c)) return step == "Update";
    if (dynamic_cast<const Stepper*>(&c)) return step == "FixedUpdate";
    return false;
}

class SceneListsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Calls().clear();
    }
    // What one frame of one physics step must call: every active component in run order (execution
    // order, then activation) whose class uses the step, step by step.
    std::vector<std::string> ExpectedFrame() {
        std::vector<Tagged*> running;
        scene().ForEachActive([&](Component& c) {
            if (auto* t = dynamic_cast<Tagged*>(&c)) running.push_back(t);
        });
        std::vector<std::string> out;
        for (const char* step : {"FixedUpdate", "Update", "LateUpdate"})
            for (Tagged* t : running)
                if (UsesStep(*t, step)) out.push_back(t->tag + ":" + step);
        return out;
    }
    // Its execution order is set before it joins the scene, as a loaded one's is.
    template <class T> T* Add(GameObject* g, const std::string& tag, int order) {
        auto c = std::make_unique<T>();
        c->tag = tag;
        c->order = order;
        return static_cast<T*>(g->AddComponent(std::move(c)));
    }
};

} // namespace

TEST_F(SceneListsTest, EachStepCallsWhatAFullPassWouldInTheSameOrderThroughChanges) {
    std::mt19937 rng(11);
    std::vector<Ref<GameObject>> objects;
    std::vector<Ref<Tagged>> all;
    int made = 0;
    auto addRandom = [&] {
        GameObject* parent = objects.empty() || rng() % 3 == 0 ? nullptr : objects[rng() % objects.size()].get();
        GameObject* g = scene().CreateObject("o" + std::to_string(made), parent ? &parent->transform() : nullptr);
        objects.emplace_back(g);
        const std::string tag = "c" + std::to_string(made++);
        const int order = static_cast<int>(rng() % 3) - 1;
        switch (rng() % 4) {
        case 0: all.emplace_back(Add<Framer>(g, tag, order)); break;
        case 1: all.emplace_back(Add<Stepper>(g, tag, order)); break;
        case 2: all.emplace_back(Add<Busy>(g, tag, order)); break;
        default: all.emplace_back(Add<Still>(g, tag, order)); break;
        }
    };
    for (int i = 0; i < 12; ++i) addRandom();
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Change the scene between frames: new components, switched off and on again, objects hidden,
        // shown or destroyed.
        switch (rng() % 4) {
        case 0: addRandom(); break;
        case 1: {
            if (Tagged* t = all[rng() % all.size()].get()) t->SetEnabled(!t->enabled());
            break;
        }
        case 2: {
            if (GameObject* g = objects[rng() % objects.size()].get()) g->SetActive(!g->activeSelf());
            break;
        }
        default: {
            GameObject* g = objects[rng() % objects.size()].get();
            if (g && round % 5 == 0) scene().Destroy(g);
            break;
        }
        }
        Frames(1); // runs the starts and settles destructions
        Calls().clear();
        std::vector<std::string> expected = ExpectedFrame();
        Frames(1);
        EXPECT_EQ(Calls(), expected);
    }
}

// Several switched off between two frames, in any order: the gaps close, and every one left
// keeps a place from which it can be taken out again alone.
TEST_F(SceneListsTest, ComponentsSwitchedOffTogetherLeaveTheRestInOrderAndEachRemovableLater) {
    struct Case {
        const char* name;
        std::vector<int> off; // switched off together, in this order
    };
    const Case cases[] = {
        {"the last, then the first", {7, 0}},
        {"a late one, then an earlier one", {5, 2}},
        {"the first alone", {0}},
        {"every other one, back to front", {6, 4, 2, 0}},
        {"a run in the middle", {3, 4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Framer*> framers;
        for (int i = 0; i < 8; ++i)
            framers.push_back(Add<Framer>(scene().CreateObject("f" + std::to_string(i)), "f" + std::to_string(i), 0));
        Frames(1);
        for (int i : c.off) framers[static_cast<size_t>(i)]->SetEnabled(false);
        auto ran = [&] {
            Calls().clear();
            Frames(1);
            return Calls();
        };
        auto expected = [&] {
            std::vector<std::string> out;
            for (Framer* f : framers)
                if (f->enabled()) out.push_back(f->tag + ":Update");
            return out;
        };
        EXPECT_EQ(ran(), expected());
        // Then the others one by one from the back: a stale place would take out a neighbour.
        for (size_t i = framers.size(); i-- > 0;) {
            if (!framers[i]->enabled()) continue;
            framers[i]->SetEnabled(false);
            EXPECT_EQ(ran(), expected()) << "after " << framers[i]->tag;
        }
        for (Framer* f : framers) scene().Destroy(&f->gameObject());
        Frames(1);
    }
}

namespace {
// Switches others on and off while the steps run.
class Toggler : public Framer {
    SKY_TYPE(Toggler, Framer)
public:
    Tagged* flip = nullptr;
    GameObject* spawnUnder = nullptr;
    void Update() override {
        Framer::Update();
        if (flip) flip->SetEnabled(!flip->enabled());
        if (spawnUnder) {
            auto* late = spawnUnder->AddComponent<Busy>();
            late->tag = "late";
            spawnUnder = nullptr;
        }
    }
};
} // namespace

TEST_F(SceneListsTest, ComponentsSwitchedOnDuringAStepJoinTheStepsAfterItInActivationOrder) {
    GameObject* g = scene().CreateObject("g");
    auto* first = Add<Busy>(g, "first", 0);
    auto* toggler = Add<Toggler>(g, "toggler", 0);
    Add<Framer>(g, "last", 0);
    toggler->flip = first;
    toggler->spawnUnder = g;
    Frames(1);
    Calls().clear();
    Frames(1); // the toggler switches `first` back on: it now runs after `last`, and so does `late`
    EXPECT_EQ(Calls(), (std::vector<std::string>{"late:FixedUpdate", "toggler:Update", "last:Update", "late:Update",
                                                 "late:LateUpdate", "first:LateUpdate"}));
    toggler->flip = nullptr;
    Calls().clear();
    Frames(1);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"late:FixedUpdate", "first:FixedUpdate", "toggler:Update",
                                                 "last:Update", "late:Update", "first:Update", "late:LateUpdate",
                                                 "first:LateUpdate"}));
    Calls().clear();
    std::vector<std::string> expected = ExpectedFrame();
    Frames(1);
    EXPECT_EQ(Calls(), expected);
}

namespace {
// The walk the scene's lists stand in for: roots in order, an object's components before its
// children's, inactive objects and everything under them left out.
template <class T, class Accept> void Walk(const GameObject& g, std::vector<T*>& out, Accept accept) {
    if (!g.activeInHierarchy()) return;
    for (auto& c : g.Components())
        if (auto* t = dynamic_cast<T*>(c.get()); t && accept(*t)) out.push_back(t);
    for (size_t i = 0; i < g.transform().childCount(); ++i) Walk(g.transform().GetChild(i).gameObject(), out, accept);
}
template <class T, class Accept> std::vector<T*> WalkScene(const Scene& scene, Accept accept) {
    std::vector<T*> out;
    for (auto& root : scene.Roots()) Walk(*root, out, accept);
    return out;
}
template <class T> T* FirstEnabled(const Scene& scene) {
    auto all = WalkScene<T>(scene, [](const T& t) { return t.enabled(); });
    return all.empty() ? nullptr : all.front();
}
} // namespace

// Small scenes are answered from the per-class lists, large ones by walking the scene: both must
// agree with the walk written out here.
class SceneSearchTest : public SceneListsTest, public ::testing::WithParamInterface<int> {};

TEST_P(SceneSearchTest, SearchesByClassAnswerWhatAWalkOverTheSceneAnswers) {
    const int size = GetParam();
    std::mt19937 rng(static_cast<unsigned>(size));
    std::vector<Ref<GameObject>> objects;
    auto place = [&]() -> Transform* {
        GameObject* parent = objects.empty() || rng() % 4 == 0 ? nullptr : objects[rng() % objects.size()].get();
        return parent ? &parent->transform() : nullptr;
    };
    for (int i = 0; i < size; ++i) {
        GameObject* g = scene().CreateObject("o" + std::to_string(i), place());
        objects.emplace_back(g);
        for (unsigned k = rng() % 3; k > 0; --k) {
            Tagged* t = nullptr;
            switch (rng() % 4) {
            case 0: t = g->AddComponent<Framer>(); break;
            case 1: t = g->AddComponent<Stepper>(); break;
            case 2: t = g->AddComponent<Busy>(); break;
            default: t = g->AddComponent<Still>(); break;
            }
            t->tag = g->name + "." + std::to_string(k);
        }
    }
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        if (GameObject* g = objects[rng() % objects.size()].get()) {
            switch (rng() % 5) {
            case 0: g->SetActive(!g->activeSelf()); break;
            case 1:
                if (!g->Components().empty()) g->Components()[rng() % g->Components().size()]->SetEnabled(rng() % 2 == 0);
                break;
            case 2: {
                Transform* to = place();
                if (!to || !to->IsChildOf(g->transform())) g->transform().SetParent(to);
                break;
            }
            case 3: scene().Destroy(g); break;
            default: g->AddComponent<Busy>()->tag = "added" + std::to_string(round); break;
            }
        }
        if (round % 3 == 0) {
            // Half the time in the middle of a frame, before destructions are carried out.
            if (Tagged* t = scene().FindObjectOfType<Tagged>()) scene().Destroy(t);
        } else {
            Frames(1);
        }
        EXPECT_EQ(scene().FindObjectOfType<Tagged>(), FirstEnabled<Tagged>(scene()));
        EXPECT_EQ(scene().FindObjectOfType<Framer>(), FirstEnabled<Framer>(scene()));
        EXPECT_EQ(scene().FindObjectOfType<Busy>(), FirstEnabled<Busy>(scene()));
        EXPECT_EQ(scene().FindObjectOfType<Stepper>(), FirstEnabled<Stepper>(scene()));
        EXPECT_EQ(scene().FindObjectsOfType<Framer>(), WalkScene<Framer>(scene(), [](const Framer&) { return true; }));
        EXPECT_EQ(scene().FindObjectsOfType<Tagged>(), WalkScene<Tagged>(scene(), [](const Tagged&) { return true; }));
        std::vector<Still*> still;
        scene().FindAll<Still>(still, [](const Still& s) { return !s.enabled(); });
        EXPECT_EQ(still, WalkScene<Still>(scene(), [](const Still& s) { return !s.enabled(); }));
    }
}

INSTANTIATE_TEST_SUITE_P(FewAndMany, SceneSearchTest, ::testing::Values(6, 120));

TEST_F(SceneListsTest, HierarchyOrderPutsAnObjectsComponentsBeforeItsChildrenAndSiblingsInTheirOrder) {
    GameObject* a = scene().CreateObject("a");
    GameObject* b = scene().CreateObject("b");
    GameObject* a1 = scene().CreateObject("a1", &a->transform());
    GameObject* a2 = scene().CreateObject("a2", &a->transform());
    auto* onA = a->AddComponent<Still>();
    auto* onA2 = a->AddComponent<Still>();
    auto* onA1 = a1->AddComponent<Still>();
    auto* onA2child = a2->AddComponent<Still>();
    auto* onB = b->AddComponent<Still>();
    const std::vector<Component*> order = {onA, onA2, onA1, onA2child, onB};
    for (size_t i = 0; i < order.size(); ++i)
        for (size_t j = 0; j < order.size(); ++j)
            EXPECT_EQ(scene().Precedes(*order[i], *order[j]), i < j) << i << " before " << j;
    a1->transform().SetParent(nullptr); // now the last root
    EXPECT_TRUE(scene().Precedes(*onB, *onA1));
    EXPECT_TRUE(scene().Precedes(*onA2child, *onA1));
}

namespace {
// Quiets its frame step after each call while told to, and wakes others (or itself) on demand.
class Dozer : public Framer {
    SKY_TYPE(Dozer, Framer)
public:
    bool dozeOff = true;
    std::vector<Dozer*> wakeDuringUpdate;
    void Update() override {
        Framer::Update();
        for (Dozer* d : wakeDuringUpdate) d->WakeUp();
        wakeDuringUpdate.clear();
        if (dozeOff) Quiet(Repeating::Update);
    }
    void LateUpdate() override { Calls().push_back(tag + ":LateUpdate"); }
    void WakeUp() { Wake(Repeating::Update); }
};
} // namespace

// A quiet step is passed over until woken; woken during a step, a later one runs in the same pass, an
// earlier one from the next; either way in its place, and its other steps never stop.
TEST_F(SceneListsTest, AQuietStepIsPassedOverUntilWokenAndKeepsItsPlace) {
    GameObject* g = scene().CreateObject("g");
    auto* a = Add<Dozer>(g, "a", 0);
    auto* waker = Add<Dozer>(g, "w", 0);
    auto* c = Add<Dozer>(g, "c", 0);
    waker->dozeOff = false;
    using V = std::vector<std::string>;
    Frames(1);
    Calls().clear();
    Frames(1);
    EXPECT_EQ(Calls(), (V{"w:Update", "a:LateUpdate", "w:LateUpdate", "c:LateUpdate"}));

    a->dozeOff = c->dozeOff = false;
    waker->wakeDuringUpdate = {a, c};
    Calls().clear();
    Frames(1);
    EXPECT_EQ(Calls(), (V{"w:Update", "c:Update", "a:LateUpdate", "w:LateUpdate", "c:LateUpdate"}));
    Calls().clear();
    Frames(1);
    EXPECT_EQ(Calls(), (V{"a:Update", "w:Update", "c:Update", "a:LateUpdate", "w:LateUpdate", "c:LateUpdate"}));

    // Switched off while quiet and on again, it is still quiet: its step is its own to wake.
    a->dozeOff = true;
    Frames(1);
    a->SetEnabled(false);
    a->SetEnabled(true);
    Calls().clear();
    Frames(1);
    EXPECT_EQ(Calls(), (V{"w:Update", "c:Update", "w:LateUpdate", "c:LateUpdate", "a:LateUpdate"}));
}

// The classes whose steps a class runs: its own overrides, else the nearest base's.
TEST(TypeSteps, EachStepIsNamedByTheClassThatLastDeclaresIt) {
    struct Case {
        const TypeInfo& type;
        const std::type_info *fixed, *update, *late;
    };
    const Case cases[] = {
        {Tagged::StaticType(), &typeid(Component), &typeid(Component), &typeid(Component)},
        {Framer::StaticType(), &typeid(Component), &typeid(Framer), &typeid(Component)},
        {Busy::StaticType(), &typeid(Busy), &typeid(Framer), &typeid(Busy)},
        {Dozer::StaticType(), &typeid(Component), &typeid(Dozer), &typeid(Dozer)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.type.stepDeclarers[0], c.fixed) << c.type.name;
        EXPECT_EQ(c.type.stepDeclarers[1], c.update) << c.type.name;
        EXPECT_EQ(c.type.stepDeclarers[2], c.late) << c.type.name;
    }
}
