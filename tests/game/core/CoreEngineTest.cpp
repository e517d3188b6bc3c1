/*
 * Drives CoreEngine through small JSON scenes and checks start-up order, registry, disposal,
 * template copies, template cache and frame handlers. Core, Rec and Of build the scene objects,
 * LoadObjects brings them in, and Frames runs the engine; the first frame carries the start-up
 * pass. The component classes below append to the shared Inits list as they are initialised or
 * ticked, so comparing that list checks both order and count. The list and StaticInstances outlive
 * a single test, so they have to be cleared between uses.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/CoreBehaviour.h"
#include "game/core/CoreEngine.h"
#include "game/core/StaticInstances.h"
#include "game/core/TypeExtension.h"
#include "game/core/WorldSpace.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "support/EngineFixture.h"

using namespace skyace;
using testing_support::EngineTest;
using testing_support::LogCapture;

namespace {

// One log for the whole process, used for initialisations and for frame steps alike. SetUp empties
// it; a test that compares single frames or cases empties it again itself.
std::vector<std::string>& Inits() {
    static std::vector<std::string> v;
    return v;
}

// Records every Initialize; optionally creates a template while initialising.
class Recorder : public CoreBehaviour {
    SKY_TYPE(Recorder, CoreBehaviour)
public:
    // Read from the scene's JSON through Reflect, and the name under which this component appears
    // in Inits.
    std::string tag;
    // A template the test owns and must keep alive until the pass has run. It needs a Recorder of
    // its own, since Initialize passes that component to Create.
    engine::GameObject* spawnOnInit = nullptr;
    // When set, the creator initialises the copy itself, before the pass could get to it.
    bool initialiseSpawned = false;
    // May be this component's own object or another one's, so the pass can lose a member before,
    // at or after its turn.
    engine::GameObject* deactivateOnInit = nullptr;
    void Initialize() override {
        CoreBehaviour::Initialize();
        // Logged before anything else happens, so a creator always stands ahead of what it spawns,
        // even when it initialises the copy at once.
        Inits().push_back(tag);
        if (deactivateOnInit) deactivateOnInit->SetActive(false);
        if (spawnOnInit) {
            auto* r = Create(spawnOnInit->GetComponent<Recorder>());
            if (initialiseSpawned) r->Initialize();
        }
    }
    void Reflect(engine::Reflector& r) override {
        // Recorder adds only its tag; the m_Order that Rec writes has to be read by the base.
        CoreBehaviour::Reflect(r);
        r.Field("tag", tag);
    }
};
// First of a chain of three empty classes, BaseCraft, ArmedCraft and PlayerCraft, that gives the
// hierarchy and registry tests something to look up at several levels.
class BaseCraft : public CoreBehaviour {
    SKY_TYPE(BaseCraft, CoreBehaviour)
};
class ArmedCraft : public BaseCraft {
    SKY_TYPE(ArmedCraft, BaseCraft)
};
class PlayerCraft : public ArmedCraft {
    SKY_TYPE(PlayerCraft, ArmedCraft)
};
class TestSpace : public WorldSpace {
    SKY_TYPE(TestSpace, WorldSpace)
};
// Runs a frame handler once subscribed; its handler may subscribe others.
class Ticker : public CoreBehaviour {
    SKY_TYPE(Ticker, CoreBehaviour)
public:
    std::string tag;
    // Tickers to subscribe from within the next Tick, which changes the set of handlers while a
    // frame is running. The pointers are not owned.
    std::vector<Ticker*> subscribeDuringTick;
    void Subscribe() { onUpdate().Add(this, &Ticker::Tick); }
    void Unsubscribe() { onUpdate().Remove(this, &Ticker::Tick); }
    void Tick() {
        Inits().push_back(tag);
        for (Ticker* t : subscribeDuringTick) t->Subscribe();
        // Emptied after use, or each later tick would subscribe the same handlers again.
        subscribeDuringTick.clear();
    }
};
// Does its own frame work besides the base's, as a joystick does.
class OwnFrame : public CoreBehaviour {
    SKY_TYPE(OwnFrame, CoreBehaviour)
public:
    void Update() override {
        // The base step stays in the override, so handlers on this component would still run, and
        // before its own entry.
        CoreBehaviour::Update();
        Inits().push_back("own");
    }
};
// Comparable but not orderable.
struct Plain : IComparable {
    // The value never matters: the ordering test passes a Plain as the argument, to be refused for
    // its type.
    int CompareTo(const IComparable&) const override { return 0; }
};

// Registers the test classes with a fresh engine and offers builders for the scene objects.
// Registration has to come before LoadObjects, because the JSON names components by type.
class CoreEngineTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto& t = engine().types();
        t.Register<Recorder>();
        t.Register<BaseCraft>();
        t.Register<ArmedCraft>();
        t.Register<PlayerCraft>();
        t.Register<TestSpace>();
        t.Register<Ticker>();
        t.Register<OwnFrame>();
        // The log is static, so entries of an earlier test in the same process would still be
        // there.
        Inits().clear();
    }
    // The root object with an empty storage list. Nearly every test loads it first, which puts it
    // at objs[0] and the others from objs[1] on.
    static nlohmann::json Core() {
        return {{"name", "Core"},
                {"components", {{{"type", "CoreEngine"}, {"m_Storage", {{"m_Storages", nlohmann::json::array()}}}}}}};
    }
    static nlohmann::json Rec(const std::string& tag, int order) {
        return {{"name", tag}, {"components", {{{"type", "Recorder"}, {"tag", tag}, {"m_Order", order}}}}};
    }
    // An object with one component and default fields, named after its type.
    static nlohmann::json Of(const std::string& type) {
        return {{"name", type}, {"components", {{{"type", type}}}}};
    }
    // Call it only once Core is loaded: as the StaticInstances test shows, GetInstance makes an
    // instance when none is registered.
    CoreEngine& Root() { return *StaticInstances::GetInstance<CoreEngine>(); }
};

} // namespace

TEST(TypeExtension, ListsTheHierarchyUpToTheStoppingClass) {
    using V = std::vector<std::string>;
    EXPECT_EQ(TypeExtension::GetHierarchyTypeNames<engine::Component>(PlayerCraft::StaticType()),
              (V{"PlayerCraft", "ArmedCraft", "BaseCraft", "CoreBehaviour"}));
    EXPECT_EQ(TypeExtension::GetHierarchyTypeNames<engine::Component>(TestSpace::StaticType()),
              (V{"TestSpace", "WorldSpace", "CoreBehaviour"}));
    // The stopping class itself is left out: from PlayerCraft up to BaseCraft gives PlayerCraft
    // and ArmedCraft, most derived first.
    EXPECT_EQ(TypeExtension::GetHierarchyTypeNames<BaseCraft>(PlayerCraft::StaticType()),
              (V{"PlayerCraft", "ArmedCraft"}));
}

TEST_F(CoreEngineTest, TheStartUpPassInitialisesByOrderThenTheOnesCreatedDuringIt) {
    // Order 0 would put it first, yet it comes out last because it does not exist until ninety's
    // Initialize creates it.
    auto spawnTemplate = BuildTemplate(Rec("spawned", 0));
    // Loaded in the opposite order to their m_Order, so the expected list can't come from load
    // order.
    auto objs = LoadObjects({Core(), Rec("ninety", 90), Rec("ten", 10)});
    objs[1]->GetComponent<Recorder>()->spawnOnInit = spawnTemplate.get();
    EXPECT_TRUE(Inits().empty()); // nothing before the first frame
    LogCapture log;
    Frames(1);
    EXPECT_EQ(Inits(), (std::vector<std::string>{"ten", "ninety", "spawned"}));
    EXPECT_TRUE(log.Contains("Initialize"));
    Frames(3);
    EXPECT_EQ(Inits().size(), 3u); // each exactly once
}

TEST_F(CoreEngineTest, AComponentItsCreatorInitialisedDuringThePassIsNotInitialisedAgain) {
    auto spawnTemplate = BuildTemplate(Rec("spawned", 0));
    auto objs = LoadObjects({Core(), Rec("creator", 10)});
    auto* creator = objs[1]->GetComponent<Recorder>();
    creator->spawnOnInit = spawnTemplate.get();
    // The copy is already initialised when the pass looks for newcomers; running it again would
    // add a second "spawned".
    creator->initialiseSpawned = true;
    Frames(1);
    EXPECT_EQ(Inits(), (std::vector<std::string>{"creator", "spawned"}));
}

TEST_F(CoreEngineTest, AComponentLeavingDuringThePassSkipsNoneOfTheOthers) {
    struct Case {
        const char* what;
        int deactivator; // index among ten, twenty, thirty
        int deactivated;
        std::vector<std::string> initialised;
    };
    using Tags = std::vector<std::string>;
    // A component that leaves during or after its own turn has still been logged. Only in the last
    // case is one gone before its turn, so thirty must be missing.
    const Case cases[] = {
        {"the first leaves in its own Initialize", 0, 0, Tags{"ten", "twenty", "thirty"}},
        {"the second sends the first away", 1, 0, Tags{"ten", "twenty", "thirty"}},
        {"the second leaves in its own Initialize", 1, 1, Tags{"ten", "twenty", "thirty"}},
        {"the first sends the last away before its turn", 0, 2, Tags{"ten", "twenty"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        // SetUp runs once for the whole test, so the log is emptied by hand for each case.
        Inits().clear();
        // Activated out of order: the pass sorts them.
        auto objs = LoadObjects({Core(), Rec("thirty", 30), Rec("ten", 10), Rec("twenty", 20)});
        // Maps the case's indices to load positions: objs[0] is Core, then come thirty, ten and
        // twenty, so ten is objs[2], twenty objs[3] and thirty objs[1].
        engine::GameObject* byOrder[] = {objs[2], objs[3], objs[1]};
        byOrder[c.deactivator]->GetComponent<Recorder>()->deactivateOnInit = byOrder[c.deactivated];
        Frames(1);
        EXPECT_EQ(Inits(), c.initialised);
        // Every component still registered has been initialised, exactly once.
        for (Recorder* r : Root().Entities().GetAll<Recorder>()) EXPECT_TRUE(r->IsInitialized()) << r->tag;
        // Further frames must not pick up a component the pass left out, nor repeat one it
        // handled.
        Frames(2);
        EXPECT_EQ(Inits(), c.initialised);
    }
}

TEST_F(CoreEngineTest, AfterThePassActivationInitialisesAtOnceEveryTime) {
    auto objs = LoadObjects({Core()});
    // Completes the start-up pass; before that, activation would leave the component waiting for
    // it.
    Frames(1);
    auto tmpl = BuildTemplate(Rec("late", 50));
    engine::GameObject* late = scene().Instantiate(*tmpl);
    EXPECT_EQ(Inits(), std::vector<std::string>{"late"});
    // Coming back counts as a new activation, so Initialize runs a second time on the same
    // component and has to bear being repeated.
    late->SetActive(false);
    late->SetActive(true);
    EXPECT_EQ(Inits(), (std::vector<std::string>{"late", "late"}));
}

TEST_F(CoreEngineTest, TheRegistryFindsAComponentUnderEveryClassOfItsHierarchyWhileActive) {
    auto objs = LoadObjects({Core(), Of("BaseCraft"), Of("PlayerCraft")});
    auto& reg = Root().Entities();
    auto* player = objs[2]->GetComponent<PlayerCraft>();
    EXPECT_EQ(reg.Get<PlayerCraft>(), player);
    EXPECT_EQ(reg.Get<ArmedCraft>(), player);
    EXPECT_EQ(reg.Get<BaseCraft>(), objs[1]->GetComponent<BaseCraft>()); // the earliest registered
    EXPECT_EQ(reg.GetAll<BaseCraft>().size(), 2u);
    EXPECT_EQ(reg.GetAll<ArmedCraft>(), std::vector<ArmedCraft*>{player});
    // The chain of keys includes CoreBehaviour itself, not just the classes derived from it.
    EXPECT_NE(reg.Get<CoreBehaviour>(), nullptr);
    // Deactivating takes the player out of the lists of its whole hierarchy, so a lookup by a base
    // class can't return it either.
    objs[2]->SetActive(false);
    EXPECT_EQ(reg.Get<PlayerCraft>(), nullptr);
    EXPECT_EQ(reg.Get<ArmedCraft>(), nullptr);
    EXPECT_TRUE(reg.GetAll<PlayerCraft>().empty());
    EXPECT_EQ(reg.GetAll<BaseCraft>().size(), 1u);
    EXPECT_EQ(reg.Get<TestSpace>(), nullptr); // never registered
}

TEST_F(CoreEngineTest, AListAskedForByTypeBeforeAnyoneRegistersFillsAsTheyComeAndMatchesTheNamedList) {
    auto objs = LoadObjects({Core()});
    auto& reg = Root().Entities();
    // Asking by type makes the list when there is none, and its address stays the same while
    // components come and go. A caller can keep the pointer and see later arrivals.
    const auto* byType = reg.List(ArmedCraft::StaticType());
    ASSERT_NE(byType, nullptr);
    EXPECT_TRUE(byType->empty());
    EXPECT_EQ(reg.Get<ArmedCraft>(), nullptr);
    auto added = LoadObjects({Of("BaseCraft"), Of("PlayerCraft"), Of("ArmedCraft")});
    auto* player = added[1]->GetComponent<PlayerCraft>();
    auto* armed = added[2]->GetComponent<ArmedCraft>();
    EXPECT_EQ(reg.List(ArmedCraft::StaticType()), byType); // the same list, not a copy
    EXPECT_EQ(reg.List("ArmedCraft"), byType);
    // Registration order, with the PlayerCraft in the list of its base. The BaseCraft loaded
    // before them is no ArmedCraft and stays out.
    EXPECT_EQ(*byType, (std::vector<CoreBehaviour*>{player, armed}));
    EXPECT_EQ(reg.GetAll<BaseCraft>(), (std::vector<BaseCraft*>{added[0]->GetComponent<BaseCraft>(), player, armed}));
    added[1]->SetActive(false);
    EXPECT_EQ(reg.Get<ArmedCraft>(), armed);
    EXPECT_EQ(reg.Get<PlayerCraft>(), nullptr);
    added[1]->SetActive(true); // back at the end of its lists
    EXPECT_EQ(*byType, (std::vector<CoreBehaviour*>{armed, player}));
}

TEST_F(CoreEngineTest, TheRootFindsTheWorldSpaceAndRegistersItself) {
    LoadObjects({Core(), Of("TestSpace")});
    EXPECT_TRUE(StaticInstances::HasInstance<CoreEngine>());
    // No frame has run yet: the world space is found as soon as the scene is loaded.
    ASSERT_NE(Root().GetWorldSpace(), nullptr);
    EXPECT_EQ(Root().GetWorldSpace()->TypeName(), std::string("TestSpace"));
    EXPECT_EQ(Root().Manager(), nullptr); // no view manager in this scene
}

TEST_F(CoreEngineTest, DisposeDeactivatesAndDestroysOnce) {
    auto objs = LoadObjects({Core(), Of("BaseCraft")});
    auto* c = objs[1]->GetComponent<BaseCraft>();
    // A handle that turns false once the object is destroyed. The raw pointers in objs give no
    // such sign and must not be used after that.
    engine::Ref<engine::GameObject> handle(objs[1]);
    c->Dispose();
    EXPECT_TRUE(c->IsDisposed());
    // Deactivation takes effect within Dispose, and with it the registry entry goes. The object
    // itself survives until the frame below, which is why c can still be called.
    EXPECT_FALSE(objs[1]->activeSelf());
    EXPECT_EQ(Root().Entities().Get<BaseCraft>(), nullptr);
    c->Dispose(); // nothing more
    Frames(1);
    EXPECT_FALSE(handle);
}

TEST_F(CoreEngineTest, CreateGivesIndependentCopiesAtTheLocalPositionUnderTheParent) {
    auto objs = LoadObjects({Core(), Of("BaseCraft")});
    auto* owner = objs[1]->GetComponent<BaseCraft>();
    auto tmpl = BuildTemplate(Rec("copy", 50));
    auto* value = tmpl->GetComponent<Recorder>();
    // Create takes a component of the template and returns the matching one of a new copy, placed
    // under the object whose Create was called.
    Recorder* a = owner->Create(value, engine::Vector3(1, 0, 0));
    Recorder* b = owner->Create(value, engine::Vector3(0, 0, 5), engine::math::AngleAxis(90, engine::math::Up()));
    ASSERT_NE(a, b);
    EXPECT_EQ(a->transform().parent(), &owner->transform());
    EXPECT_EQ(a->transform().localPosition(), engine::Vector3(1, 0, 0));
    EXPECT_EQ(b->transform().localPosition(), engine::Vector3(0, 0, 5));
    // Compares the angle between the two rotations, with a tolerance, instead of their components,
    // which rounding may change slightly.
    EXPECT_NEAR(engine::math::Angle(b->transform().localRotation(), engine::math::AngleAxis(90, engine::math::Up())),
                0.0f, 1e-3f);
    // The change must reach neither the other copy nor the template, or later copies would start
    // from altered values.
    a->tag = "changed";
    EXPECT_EQ(b->tag, "copy");
    EXPECT_EQ(value->tag, "copy");
}

TEST_F(CoreEngineTest, OrderingComparesOrdersAndRejectsTheUnorderable) {
    auto objs = LoadObjects({Core(), Rec("a", 10), Rec("b", 90)});
    auto* a = objs[1]->GetComponent<Recorder>();
    auto* b = objs[2]->GetComponent<Recorder>();
    // The results are exactly -1, 0 and 1, and come from m_Order: 10 against 90 gives -1.
    EXPECT_EQ(a->CompareTo(*b), -1);
    EXPECT_EQ(b->CompareTo(*a), 1);
    EXPECT_EQ(a->CompareTo(*a), 0);
    // Plain is comparable but has no order to read, so the comparison throws instead of returning
    // a made-up result.
    EXPECT_THROW(a->CompareTo(Plain{}), std::bad_cast);
    // The three registries share the comparison interface without supporting it; even a valid
    // component makes them throw.
    EXPECT_THROW(Root().Registry().CompareTo(*a), NotImplementedError);
    EXPECT_THROW(Root().AssetsCache().CompareTo(*a), NotImplementedError);
    EXPECT_THROW(Root().StorageRegistry().CompareTo(*a), NotImplementedError);
}

TEST_F(CoreEngineTest, TheTemplateCacheKeysByTheLastPathComponent) {
    LoadObjects({Core()});
    auto& assets = Root().Assets();
    engine::GameObject* box = assets.Get("Test/Box");
    ASSERT_NE(box, nullptr);
    // The key is "Box" for both paths, so two templates with the same last component can't both be
    // reached: whichever loads first answers for the other.
    EXPECT_EQ(assets.Get("Test/Deep/Box"), box); // same last component: the first one loaded
    EXPECT_NE(assets.Get<engine::MeshRenderer>("Test/Box"), nullptr);
    EXPECT_EQ(assets.Get<engine::Camera>("Test/Box"), nullptr); // not on the root object
    LogCapture log;
    // A failed lookup is stored under "Missing" as well, so the second path, though different,
    // logs nothing and the count stays at one.
    EXPECT_EQ(assets.Get("Test/Missing"), nullptr);
    EXPECT_EQ(assets.Get("Other/Missing"), nullptr); // cached as none: not looked up again
    EXPECT_EQ(log.Count("not found"), 1u);
    // Nothing is left after the last separator, or in the whole path, to serve as a key. Both
    // kinds of slash separate.
    for (const char* bad : {"", "Test/", "Test\\"}) {
        try {
            assets.Get(bad);
            // Reached only when Get returns without throwing; the loop then goes on to the next
            // path.
            ADD_FAILURE() << "no error for '" << bad << "'";
        } catch (const PathFormatError& e) {
            // The message quotes the path exactly as it was passed.
            EXPECT_EQ(std::string(e.what()), std::string("Неправильный формат '") + bad + "'");
        }
    }
}

TEST(StaticInstances, TheFirstRegistrationWinsAndAMissingOneIsMade) {
    // Instances are kept for the whole process, so whatever earlier tests registered is dropped
    // first.
    StaticInstances::Clear();
    struct Counter {
        int value = 0;
    };
    Counter a{1}, b{2};
    StaticInstances::AddInstance<Counter>(&a);
    // Ignored without an error: the first pointer stays in place, and b is never returned.
    StaticInstances::AddInstance<Counter>(&b);
    EXPECT_EQ(StaticInstances::GetInstance<Counter>(), &a);
    struct Fresh {
        int value = 42;
    };
    // Nothing was registered for Fresh, so one is made with its default values, and the next call
    // returns that same object.
    Fresh* f = StaticInstances::GetInstance<Fresh>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->value, 42);
    EXPECT_EQ(StaticInstances::GetInstance<Fresh>(), f);
    // a and b live on this test's stack; without the clear their type would stay registered with a
    // dangling pointer.
    StaticInstances::Clear();
}

// A frame step without handlers is not called for nothing, yet a handler given later runs from its
// next turn on, in its place; a subclass's own step keeps running with none.
TEST_F(CoreEngineTest, FrameHandlersGivenAfterQuietFramesRunInTheirPlace) {
    auto objs = LoadObjects({Core(), Of("Ticker"), Of("Ticker"), Of("Ticker"), Of("OwnFrame")});
    Ticker* a = objs[1]->GetComponent<Ticker>();
    Ticker* b = objs[2]->GetComponent<Ticker>();
    Ticker* c = objs[3]->GetComponent<Ticker>();
    a->tag = "a";
    b->tag = "b";
    c->tag = "c";
    using V = std::vector<std::string>;
    // Returns a copy of one frame's entries, so a later call, which empties the log, can't change
    // a result already taken.
    auto frame = [&] {
        Inits().clear();
        Frames(1);
        return Inits();
    };
    // The first frame includes the start-up pass, so its entries are not looked at.
    frame();
    EXPECT_EQ(frame(), (V{"own"}));
    b->Subscribe();
    EXPECT_EQ(frame(), (V{"b", "own"}));
    // Subscribed by b's handler: c comes after b and runs in this frame, a only from the next.
    b->subscribeDuringTick = {a, c};
    // The frame goes through the components in load order a, b, c, own. When b's handler runs, a's
    // turn has passed and c's is still to come.
    EXPECT_EQ(frame(), (V{"b", "c", "own"}));
    EXPECT_EQ(frame(), (V{"a", "b", "c", "own"}));
    a->Unsubscribe();
    b->Unsubscribe();
    c->Unsubscribe();
    EXPECT_EQ(frame(), (V{"own"}));
    EXPECT_EQ(frame(), (V{"own"}));
    // Subscribed in reverse, yet a runs first: a component's place decides the order, not the time
    // it subscribed.
    c->Subscribe();
    a->Subscribe();
    EXPECT_EQ(frame(), (V{"a", "c", "own"}));
}
