/*
 * Checks the reuse of destroyed copies: spawning from a template takes a kept copy if there is
 * one, and destroying a copy gives it back to the pool. A reused copy comes back at the same
 * address, which is how the tests recognise it, and must then behave like a new one. To judge
 * that, they compare it with a copy from Instantiate, with an earlier life's journal or with the
 * template's values. Other tests follow the pool's counts as copies are reserved, spawned, freed
 * and cleared. The journal is static, so the fixture empties it before each test.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/assets/Reflect.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/AutoDestroy.h"
#include "engine/scene/SpawnReservation.h"
#include "support/EngineFixture.h"

using namespace engine;
using testing_support::EngineTest;

namespace {

// One list for the whole run; the tests that compare two lives copy it and clear it in between.
std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
}

// A recyclable component that notes its lifecycle steps and carries authored and run-time state.
class Recycled : public Component {
    SKY_TYPE(Recycled, Component)
    SKY_RECYCLABLE(Recycled)
public:
    std::string tag;
    // Given by the template's JSON, as tag and part are, so a reused copy must have it back
    // whatever its last life wrote here.
    float authored = 0;
    Ref<GameObject> part; // authored: an object inside the same template
    // Run-time state, which a recycled copy must not carry over.
    int frames = 0;
    float timer = 0;
    // Set by a test to an object that outlives the copy, so it would still lead somewhere if it
    // were carried over.
    Ref<GameObject> seen;
    std::vector<int> history;

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    // Counts without writing to the journal, so journals do not depend on how many frames a life
    // lasted.
    void Update() override { ++frames; }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    // Only the authored fields are listed. The run-time ones have no value in the template's data
    // and must go back to their defaults.
    void Reflect(Reflector& r) override {
        r.Field("tag", tag);
        r.Field("authored", authored);
        r.Field("part", part);
    }
    void Note(const std::string& step) { Journal().push_back(tag + ":" + step); }
};

// A component that cannot be reset in place: templates holding it are never pooled.
class Unrecyclable : public Component {
    // Unlike Recycled it has no SKY_RECYCLABLE, and that is enough to keep a template holding it
    // out of the pool.
    SKY_TYPE(Unrecyclable, Component)
};

class TemplatePoolTest : public EngineTest {
protected:
    // Both types are registered before the template is built, since the JSON names Recycled. The
    // counts in the tests rest on the shape made here: three Recycled components and one collider
    // in each copy. Glow starts inactive, so it writes nothing to the journal unless a test
    // switches it on.
    void SetUp() override {
        EngineTest::SetUp();
        engine().types().Register<Recycled>();
        engine().types().Register<Unrecyclable>();
        Journal().clear();
        m_Template = BuildTemplate(
            {{"name", "Shot"},
             {"layer", 3},
             {"position", {1, 2, 3}},
             {"components",
              {{{"type", "Recycled"}, {"tag", "root"}, {"authored", 7.5}, {"part", {{"ref", "spark"}}}},
               {{"type", "SphereCollider"}, {"radius", 0.5}, {"isTrigger", true}}}},
             {"children",
              {{{"name", "Spark"},
                {"id", "spark"},
                {"position", {0, 0, -1}},
                {"components", {{{"type", "Recycled"}, {"tag", "spark"}}}}},
               {{"name", "Glow"}, {"active", false}, {"components", {{{"type", "Recycled"}, {"tag", "glow"}}}}}}}});
    }
    // Spawn is the call that draws on the pool; Instantiate is used where a test needs a copy that
    // is certainly new.
    GameObject* SpawnShot(Transform* parent = nullptr) { return scene().Spawn(*m_Template, parent); }
    // Destroy only queues the object. Processing the queue at the current clock time ends it at
    // once, without a frame that would add updates or other steps.
    void DestroyNow(GameObject* go) {
        Destroy(go);
        scene().ProcessDestroys(engine().clock().time);
    }
    // Read-only, for the checks; calls that change the pool go through scene().pool().
    const TemplatePool& pool() { return scene().pool(); }

    // Owned here so that a test can free the template while copies of it are still alive.
    std::unique_ptr<GameObject> m_Template;
};

} // namespace

TEST_F(TemplatePoolTest, ARecycledCopyGoesThroughTheSameLifecycleStepsInTheSameOrderAsANewOne) {
    GameObject* first = SpawnShot();
    Frames(1);
    DestroyNow(first);
    // Copied by value, because the journal is cleared before the second life starts.
    const std::vector<std::string> freshLife = Journal();
    ASSERT_EQ(pool().KeptCount(*m_Template), 1u);

    Journal().clear();
    GameObject* second = SpawnShot();
    EXPECT_EQ(second, first) << "the kept copy is handed out again";
    EXPECT_EQ(pool().KeptCount(*m_Template), 0u);
    Frames(1);
    DestroyNow(second);
    EXPECT_EQ(Journal(), freshLife);
    // The expected life is spelled out as well, since two lives could be equal and both wrong.
    // OnDisable goes from parent to child, OnDestroy from child to parent. Glow is missing because
    // it was never active.
    EXPECT_EQ(freshLife, (std::vector<std::string>{"root:Awake", "root:OnEnable", "spark:Awake", "spark:OnEnable",
                                                   "root:Start", "spark:Start", "root:OnDisable", "spark:OnDisable",
                                                   "spark:OnDestroy", "root:OnDestroy"}));
}

TEST_F(TemplatePoolTest, ARecycledCopyKeepsNothingFromItsLastLife) {
    // A parent from outside the template, so that the parent can be compared along with the rest.
    Transform* holder = &scene().CreateObject("Holder")->transform();
    GameObject* used = SpawnShot(holder);
    Frames(3);
    // Change everything a life can change.
    used->name = "Shot (renamed during its life)";
    used->layer = 9;
    used->transform().SetLocalPosition({40, 50, 60});
    used->transform().SetLocalEulerAngles({0, 90, 0});
    used->transform().SetLocalScale({3, 3, 3});
    auto* root = used->GetComponent<Recycled>();
    root->tag = "changed";
    root->authored = -1;
    root->timer = 12;
    // The holder is still alive at the second spawn, so a handle left over would not turn empty by
    // itself.
    root->seen = Ref<GameObject>(&holder->gameObject());
    root->history = {1, 2, 3};
    used->GetComponent<SphereCollider>()->radius = 9;
    used->GetComponent<SphereCollider>()->SetEnabled(false);
    GameObject& spark = used->transform().GetChild(0).gameObject();
    GameObject& glow = used->transform().GetChild(1).gameObject();
    // Both children are switched to the opposite of what the template says: Spark off and Glow on.
    spark.SetActive(false);
    glow.SetActive(true);
    // Makes sure there is something to reset; with a count of zero the later comparison would
    // prove nothing.
    ASSERT_GT(root->frames, 0);
    DestroyNow(used);

    GameObject* reused = SpawnShot(holder);
    ASSERT_EQ(reused, used);
    // The yardstick: a new copy under the same parent, which then goes through the same single
    // frame as the reused one.
    GameObject* fresh = scene().Instantiate(*m_Template, holder);
    Frames(1);
    auto* r = reused->GetComponent<Recycled>();
    auto* f = fresh->GetComponent<Recycled>();
    auto* rc = reused->GetComponent<SphereCollider>();
    auto* fc = fresh->GetComponent<SphereCollider>();
    struct Check {
        const char* what;
        bool same;
    };
    // The references spark and glow taken in the first life still hold, because the assertion
    // above showed that the same object came back. Each entry compares the reused copy with the
    // new one, so a changed default needs no change here.
    const Check checks[] = {
        {"name", reused->name == fresh->name},
        {"layer", reused->layer == fresh->layer},
        {"parent", reused->transform().parent() == fresh->transform().parent()},
        {"local position", reused->transform().localPosition() == fresh->transform().localPosition()},
        {"local rotation", reused->transform().localRotation() == fresh->transform().localRotation()},
        {"local scale", reused->transform().localScale() == fresh->transform().localScale()},
        {"active", reused->activeSelf() == fresh->activeSelf()},
        {"first child active", spark.activeSelf() == fresh->transform().GetChild(0).gameObject().activeSelf()},
        {"second child active", glow.activeSelf() == fresh->transform().GetChild(1).gameObject().activeSelf()},
        {"authored text", r->tag == f->tag},
        {"authored number", r->authored == f->authored},
        {"frames counted", r->frames == f->frames},
        {"timer", r->timer == f->timer},
        {"handle taken in its life", r->seen.IsSet() == f->seen.IsSet()},
        {"list grown in its life", r->history == f->history},
        {"collider radius", rc->radius == fc->radius},
        {"collider enabled", rc->enabled() == fc->enabled()},
        {"collider in the physics world", rc->InWorld() == fc->InWorld()},
        {"started", r->isActiveAndEnabled() == f->isActiveAndEnabled()},
    };
    for (const Check& c : checks) EXPECT_TRUE(c.same) << c.what << " was left from the last life";
    // The internal reference points at the copy's own child, never at the template's.
    EXPECT_EQ(r->part.get(), &spark);
    // The new copy is checked in the same way, so both ways of making a copy treat inner
    // references alike.
    EXPECT_EQ(f->part.get(), &fresh->transform().GetChild(0).gameObject());
}

// The second life has the same address as the first, so comparing addresses cannot tell them
// apart. Handles, the timed destruction and the scheduled call must all notice that the life they
// were made for has ended.
TEST_F(TemplatePoolTest, HandlesAndDelayedCallsFromTheLastLifeNeverReachTheNextOne) {
    GameObject* first = SpawnShot();
    Ref<GameObject> oldObject(first);
    Ref<Recycled> oldComponent(first->GetComponent<Recycled>());
    Ref<Transform> oldTransform(&first->transform());
    // Stays queued when the copy is destroyed early below. If it were matched by address alone, it
    // would end the second life after one second.
    Destroy(first, 1.0f); // its own timed end, which a hit pre-empts
    int oldCalls = 0;
    // The component passed last ties the call to that component's life, which is over before the
    // half second has passed.
    engine().scheduler().Invoke(0.5f, [&] { ++oldCalls; }, first->GetComponent<Recycled>());
    Frames(1);
    DestroyNow(first);
    EXPECT_FALSE(oldObject);

    GameObject* second = SpawnShot();
    ASSERT_EQ(second, first);
    EXPECT_FALSE(oldObject);
    EXPECT_FALSE(oldComponent);
    EXPECT_FALSE(oldTransform);
    EXPECT_FALSE(oldObject == Ref<GameObject>(second)) << "an old handle is not a handle to the new life";
    // Taken in the second life, so it must stay valid through the frames in which the first life's
    // timers run out.
    Ref<GameObject> current(second);
    Frames(75); // past the old life's timed end and delayed call
    EXPECT_TRUE(current) << "the old life's timed destruction ended the new life";
    EXPECT_EQ(oldCalls, 0);
}

TEST_F(TemplatePoolTest, APoolGrowsWhenExhaustedAndNeverHandsOutALiveCopy) {
    std::set<GameObject*> live;
    std::vector<GameObject*> order;
    for (int i = 0; i < 3; ++i) {
        GameObject* g = SpawnShot();
        // insert reports false when the address is already in the set, which would mean that two
        // live copies are the same object.
        EXPECT_TRUE(live.insert(g).second) << "spawn " << i << " handed out a live copy";
        order.push_back(g);
    }
    EXPECT_EQ(pool().KeptCount(*m_Template), 0u);
    DestroyNow(order[1]);
    // The address has to leave the set, or reusing this copy would look like handing out a live
    // one.
    live.erase(order[1]);
    EXPECT_EQ(pool().KeptCount(*m_Template), 1u);
    for (int i = 0; i < 3; ++i) {
        GameObject* g = SpawnShot();
        EXPECT_TRUE(live.insert(g).second) << "respawn " << i << " handed out a live copy";
        EXPECT_TRUE(g->activeInHierarchy());
    }
    // Three live copies less one destroyed, plus three spawned, make five. The first respawn takes
    // the kept copy and the other two are new.
    EXPECT_EQ(live.size(), 5u);
    EXPECT_EQ(live.count(order[1]), 1u) << "the kept copy was reused first";
    EXPECT_EQ(pool().KeptCount(*m_Template), 0u);
}

TEST_F(TemplatePoolTest, OnlyCopiesThatKeptTheirTemplatesShapeAndRecyclableTemplatesArePooled) {
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas can capture nothing; the one that needs the
        // scene goes through Engine::Current().
        void (*change)(GameObject&); // what a life does to the copy
        bool kept;
    };
    const Case cases[] = {
        {"an untouched copy", [](GameObject&) {}, true},
        {"a child taken away", [](GameObject& g) { g.transform().GetChild(0).SetParent(nullptr); }, false},
        {"a component added", [](GameObject& g) { g.AddComponent<AutoDestroy>(); }, false},
        {"a child added", [](GameObject& g) { Engine::Current().scene().CreateObject("Extra", &g.transform()); }, false},
    };
    for (const Case& c : cases) {
        GameObject* g = SpawnShot();
        c.change(*g);
        // Taken after the spawn, because the spawn may itself use up a kept copy. The first case
        // leaves one kept and the second takes it out again, so a count from before the spawn
        // would be too high and the unsigned difference would wrap round.
        size_t before = pool().KeptCount(*m_Template);
        DestroyNow(g);
        EXPECT_EQ(pool().KeptCount(*m_Template) - before, c.kept ? 1u : 0u) << c.what;
    }

    auto plain = BuildTemplate({{"name", "Plain"}, {"components", {{{"type", "Unrecyclable"}}}}});
    EXPECT_FALSE(TemplatePool::IsPoolable(*plain));
    EXPECT_TRUE(TemplatePool::IsPoolable(*m_Template));
    // Spawning still works for a template that cannot be pooled; the copy is simply not kept when
    // it ends.
    GameObject* a = scene().Spawn(*plain);
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a->GetComponent<Unrecyclable>(), nullptr);
    DestroyNow(a);
    EXPECT_EQ(pool().KeptCount(*plain), 0u);
}

TEST_F(TemplatePoolTest, KeptCopiesAreOutOfTheSceneAndAClearedSceneKeepsNone) {
    GameObject* a = SpawnShot();
    GameObject* b = SpawnShot();
    Frames(1);
    DestroyNow(a);
    DestroyNow(b);
    // Without an argument KeptCount adds up the copies of all templates.
    ASSERT_EQ(pool().KeptCount(), 2u);
    EXPECT_EQ(scene().Find("Shot"), nullptr);
    // A kept copy still exists in memory, so it must have left the places where a live one can be
    // met: the search by name, the active components and the physics world.
    pool().ForEachKept([](const GameObject& g) {
        EXPECT_TRUE(g.IsTemplate()) << "a kept copy is in no scene";
        EXPECT_FALSE(g.activeInHierarchy());
        EXPECT_FALSE(g.IsAlive());
        for (auto& c : g.Components()) EXPECT_FALSE(c->isActiveAndEnabled()) << c->TypeName();
        auto* collider = g.GetComponent<SphereCollider>();
        ASSERT_NE(collider, nullptr);
        EXPECT_FALSE(collider->InWorld());
    });
    // Takes one of the two kept copies out again, so the clear meets one live copy and one kept
    // copy.
    SpawnShot();
    scene().Clear();
    EXPECT_EQ(pool().KeptCount(), 0u);
}

TEST_F(TemplatePoolTest, ACopyOfAGoneTemplateIsFreedAndItsPlaceServesTheNextTemplate) {
    GameObject* a = SpawnShot();
    Frames(1);
    // The copy is still alive here. When it ends there is no template left to spawn it for, so
    // keeping it would be of no use.
    m_Template.reset();
    DestroyNow(a);
    EXPECT_EQ(pool().KeptCount(), 0u);
}

// The engine's own recyclable components: a recycled copy of each matches a new copy.
TEST_F(TemplatePoolTest, EngineComponentsComeBackAsNewAfterALife) {
    auto effect = BuildTemplate(
        {{"name", "Effect"},
         {"components",
          {{{"type", "AutoDestroy"}, {"lifetime", 5}},
           {{"type", "ParticleSystem"}, {"looping", false}, {"duration", 0.2}, {"rateOverTime", 0},
            {"bursts", {{{"time", 0}, {"count", 6}}}}, {"startLifetime", {0.3, 0.6}}, {"startSpeed", {1, 4}},
            {"startColor", "#ff8040ff"}, {"maxParticles", 8}, {"simulationSpace", 1}},
           {{"type", "MeshRenderer"}, {"primitives", {{{"shape", 1}}}}, {"materials", {{{"color", "#ffd27a"}}}}},
           {{"type", "AudioSource"}, {"volume", 0.5}}}}});
    // Read before the first life, so that a change reaching the template through a copy would show
    // against these values.
    const Color templateColor = effect->GetComponent<MeshRenderer>()->GetMaterial(0)->color;
    const Color templateStart = effect->GetComponent<ParticleSystem>()->startColor;
    GameObject* used = scene().Spawn(*effect);
    Frames(4);
    auto* ps = used->GetComponent<ParticleSystem>();
    // The burst has gone off, so there are particles that the next life could inherit.
    ASSERT_GT(ps->particleCount(), 0);
    ps->startColor = {0, 0, 1, 1};
    // Together with the burst of 6 this comes to the limit of 8 particles.
    ps->Emit(2);
    auto* mr = used->GetComponent<MeshRenderer>();
    // The copy has a material of its own; if it shared the template's, this would recolour later
    // copies too.
    mr->GetMaterial(0)->color = {0, 1, 0, 1};
    used->GetComponent<AudioSource>()->volume = 0.1f;
    used->GetComponent<AutoDestroy>()->lifetime = 99;
    DestroyNow(used);
    EXPECT_EQ(effect->GetComponent<MeshRenderer>()->GetMaterial(0)->color, templateColor)
        << "recolouring a copy recoloured its template";

    GameObject* reused = scene().Spawn(*effect);
    ASSERT_EQ(reused, used);
    auto* rps = reused->GetComponent<ParticleSystem>();
    // Checked before any frame: the system is already playing at time zero, but the burst comes
    // only with the first frame, which is checked further down.
    EXPECT_EQ(rps->particleCount(), 0) << "particles of the last life";
    EXPECT_TRUE(rps->isPlaying());
    EXPECT_FLOAT_EQ(rps->time(), 0);
    EXPECT_EQ(rps->startColor, templateStart);
    auto* rmr = reused->GetComponent<MeshRenderer>();
    EXPECT_NE(rmr->GetMaterial(0), effect->GetComponent<MeshRenderer>()->GetMaterial(0))
        << "a copy shares its template's material";
    EXPECT_EQ(rmr->GetMaterial(0)->color, templateColor);
    EXPECT_FLOAT_EQ(reused->GetComponent<AudioSource>()->volume, 0.5f);
    EXPECT_FALSE(reused->GetComponent<AudioSource>()->isPlaying());
    EXPECT_FLOAT_EQ(reused->GetComponent<AutoDestroy>()->lifetime, 5);
    // And it lives its new life out as a new one does: its burst, then its timed end.
    Frames(1);
    EXPECT_EQ(rps->particleCount(), 6);
    Ref<GameObject> alive(reused);
    // Runs past the authored lifetime of 5 seconds. Had the 99 from the last life stayed, the copy
    // would still be alive.
    Frames(260);
    EXPECT_FALSE(alive);
    // Ending by its own timer also brings the copy back to the pool, as a direct destruction does.
    EXPECT_EQ(pool().KeptCount(*effect), 1u);
}

// What indexes positions watches transforms; a kept copy is gone for it, as a destroyed one is.
TEST_F(TemplatePoolTest, AKeptCopysTransformTellsItsWatchersItIsGone) {
    // Only counts its calls. It is declared before the watch that points to it, so it is destroyed
    // after the watch.
    struct Watcher : TransformWatcher {
        int changes = 0, gone = 0;
        void TransformChanged(uint32_t) override { ++changes; }
        void TransformGone(uint32_t) override { ++gone; }
    } watcher;
    TransformWatch watch;
    watch.watcher = &watcher;
    GameObject* g = SpawnShot();
    g->transform().Watch(watch);
    g->transform().SetPosition({5, 0, 5});
    EXPECT_EQ(watcher.changes, 1);
    DestroyNow(g);
    ASSERT_EQ(pool().KeptCount(*m_Template), 1u);
    // Going back to the pool counts as gone, exactly once, and also unhooks the watch from the
    // transform. The object itself is not freed, so the watcher could not learn of it in another
    // way.
    EXPECT_EQ(watcher.gone, 1);
    EXPECT_EQ(watch.target, nullptr);
    GameObject* again = SpawnShot();
    ASSERT_EQ(again, g);
    again->transform().SetPosition({1, 0, 1});
    EXPECT_EQ(watcher.changes, 1) << "the new life still reports to the last life's watcher";
}

// A spawner that knows how many copies it can have alive at once has them made ahead: the spawns
// then take copies made before the fight, whatever order they come back in.
TEST_F(TemplatePoolTest, ReservedCopiesAreMadeAheadAndServeTheSpawnsWithoutNewOnes) {
    scene().pool().Reserve(*m_Template, 3);
    EXPECT_EQ(pool().ReservedCount(*m_Template), 3u);
    // Reserved is what has been asked for; copies are those that exist, kept or live. Right after
    // a claim on an empty pool the two are equal.
    EXPECT_EQ(pool().CopyCount(*m_Template), 3u);
    std::set<const GameObject*> ahead;
    // Notes the addresses of the copies made ahead, so that a new one would be noticed in the
    // rounds below.
    pool().ForEachKept([&](const GameObject& g) { ahead.insert(&g); });
    ASSERT_EQ(ahead.size(), 3u);

    std::vector<GameObject*> live;
    for (int round = 0; round < 4; ++round) {
        for (int i = 0; i < 3; ++i) {
            GameObject* g = SpawnShot();
            EXPECT_EQ(ahead.count(g), 1u) << "round " << round << ": a new copy instead of a reserved one";
            live.push_back(g);
        }
        Frames(1);
        // Back in another order than they left.
        for (size_t i = live.size(); i-- > 0;) DestroyNow(live[i]);
        live.clear();
    }
    EXPECT_EQ(pool().CopyCount(*m_Template), 3u);

    // Beyond the reservation the pool grows as before; a second claim tops the copies up only to
    // what both ask for.
    for (int i = 0; i < 4; ++i) live.push_back(SpawnShot());
    // Three spawns use the reserved copies and the fourth makes a new one.
    EXPECT_EQ(pool().CopyCount(*m_Template), 4u);
    // The claims now add up to 3 + 2 = 5 and four copies exist, so just one more is made. It is
    // the only one kept, as the other four are live.
    scene().pool().Reserve(*m_Template, 2);
    EXPECT_EQ(pool().CopyCount(*m_Template), 5u);
    EXPECT_EQ(pool().KeptCount(*m_Template), 1u);
    // Released, the copies stay for later claims.
    scene().pool().Release(*m_Template, 5);
    // Giving back 5 covers both claims, and the five copies remain.
    EXPECT_EQ(pool().ReservedCount(*m_Template), 0u);
    scene().pool().Release(*m_Template, 5); // more than is held: nothing below none
    EXPECT_EQ(pool().ReservedCount(*m_Template), 0u);
    EXPECT_EQ(pool().CopyCount(*m_Template), 5u);
}

TEST_F(TemplatePoolTest, CopiesFreedOutsideThePoolCountThemselvesOffSoALaterClaimIsMet) {
    GameObject* holder = scene().CreateObject("Level");
    scene().pool().Reserve(*m_Template, 2);
    SpawnShot(&holder->transform());
    SpawnShot(&holder->transform());
    // The level goes with its shots in flight: they are freed with it, not kept.
    DestroyNow(holder);
    // Copies freed along with their parent must be taken off the count. If the two were still
    // counted, the second claim of 2 would seem already met and no copy would be made.
    EXPECT_EQ(pool().CopyCount(*m_Template), 0u);
    scene().pool().Release(*m_Template, 2);
    scene().pool().Reserve(*m_Template, 2);
    EXPECT_EQ(pool().CopyCount(*m_Template), 2u);
    EXPECT_EQ(pool().KeptCount(*m_Template), 2u);

    // What cannot be pooled is not made ahead.
    auto plain = BuildTemplate({{"name", "Plain"}, {"components", {{{"type", "Unrecyclable"}}}}});
    scene().pool().Reserve(*plain, 4);
    EXPECT_EQ(pool().CopyCount(*plain), 0u);
    EXPECT_EQ(pool().KeptCount(*plain), 0u);
}

TEST_F(TemplatePoolTest, AReservationLargerThanTheUsualLimitKeepsAllItsCopies) {
    // Eight more than the usual limit on kept copies, so a limit that ignored the reservation
    // would free some of them.
    const size_t many = TemplatePool::MaxParkedPerTemplate + 8;
    scene().pool().Reserve(*m_Template, many);
    std::vector<GameObject*> live;
    for (size_t i = 0; i < many; ++i) live.push_back(SpawnShot());
    // Queued first and then processed in one go, so the pool takes back the whole number at once.
    for (GameObject* g : live) Destroy(g);
    scene().ProcessDestroys(engine().clock().time);
    EXPECT_EQ(pool().KeptCount(*m_Template), many);
    EXPECT_EQ(pool().CopyCount(*m_Template), many);
}

// A copy made ahead has grown its buffers already, and its first life is a new copy's.
TEST_F(TemplatePoolTest, ACopyMadeAheadIsWarmAndLivesAsANewOne) {
    auto effect = BuildTemplate({{"name", "Effect"},
                                 {"components",
                                  {{{"type", "ParticleSystem"}, {"looping", false}, {"duration", 0.2}, {"rateOverTime", 0},
                                    {"bursts", {{{"time", 0}, {"count", 6}}}}, {"startLifetime", {0.3, 0.6}},
                                    {"startSpeed", {1, 4}}, {"maxParticles", 40}}}}});
    scene().pool().Reserve(*effect, 1);
    pool().ForEachKept([](const GameObject& g) {
        auto* ps = g.GetComponent<ParticleSystem>();
        ASSERT_NE(ps, nullptr);
        // Room for maxParticles is there before the first spawn, although the copy holds no
        // particles and is not playing. Filling the buffer in advance must leave no other trace.
        EXPECT_GE(ps->Particles().capacity(), 40u) << "the buffer grows at the first spawn";
        EXPECT_EQ(ps->particleCount(), 0);
        EXPECT_FALSE(ps->isPlaying());
    });
    GameObject* ahead = scene().Spawn(*effect);
    // Made without the pool, and compared frame by frame with the copy made ahead.
    GameObject* fresh = scene().Instantiate(*effect);
    for (int frame = 0; frame < 3; ++frame) {
        Frames(1);
        auto* a = ahead->GetComponent<ParticleSystem>();
        auto* f = fresh->GetComponent<ParticleSystem>();
        EXPECT_EQ(a->isPlaying(), f->isPlaying()) << "frame " << frame;
        EXPECT_FLOAT_EQ(a->time(), f->time()) << "frame " << frame;
        EXPECT_EQ(a->particleCount(), 6) << "frame " << frame;
        EXPECT_EQ(f->particleCount(), 6) << "frame " << frame;
    }
    EXPECT_TRUE(ahead->activeInHierarchy());
    // While kept, a copy answers true to IsTemplate; once spawned it must be an ordinary object of
    // the scene again.
    EXPECT_FALSE(ahead->IsTemplate());
}

TEST_F(TemplatePoolTest, ASpawnReservationGivesItsRoomBackWhenRetakenReleasedOrGoneAndACopyHoldsNone) {
    auto other = BuildTemplate({{"name", "Other"}, {"components", {{{"type", "Recycled"}, {"tag", "other"}}}}});
    {
        SpawnReservation room;
        room.Take(scene(), *m_Template, 4);
        EXPECT_EQ(pool().ReservedCount(*m_Template), 4u);
        // A copied reservation starts with no room. If it took over the claim, the same room would
        // be given back twice, once by each holder.
        SpawnReservation copy(room); // a template's reservation copied into a scene object
        EXPECT_EQ(copy.copies(), 0u);
        copy = room;
        EXPECT_EQ(copy.copies(), 0u);
        // A holder has one claim at a time, so taking room for another template first returns the
        // 4 held for this one.
        room.Take(scene(), *other, 2);
        EXPECT_EQ(pool().ReservedCount(*m_Template), 0u) << "the first claim was not given back";
        EXPECT_EQ(pool().ReservedCount(*other), 2u);
        room.Release();
        // The second call finds nothing held and changes nothing.
        room.Release();
        EXPECT_EQ(pool().ReservedCount(*other), 0u);
        // Left in place on purpose: the end of the scope has to give it back.
        room.Take(scene(), *m_Template, 1);
    }
    EXPECT_EQ(pool().ReservedCount(*m_Template), 0u) << "a reservation gone with its holder still counts";
    // The first claim made four copies, and the last one, for a single copy, needed no more.
    EXPECT_EQ(pool().CopyCount(*m_Template), 4u) << "the copies stay for the next claim";

    // A claim on an object of the scene, not a template, is nothing; so is releasing one whose
    // template has gone.
    SpawnReservation room;
    room.Take(scene(), *scene().CreateObject("Live"), 3);
    EXPECT_EQ(room.copies(), 0u);
    room.Take(scene(), *other, 1);
    // The template is freed while the claim is still held, so releasing must manage without it.
    other.reset();
    room.Release();
    EXPECT_EQ(room.copies(), 0u);
}

// The scene sizes its lists from what the pool keeps: the count must follow every copy in and out.
TEST_F(TemplatePoolTest, TheKeptCopiesComponentsAreCountedByClassAsCopiesComeAndGo) {
    // Counted by class, derived classes included: the copies hold a SphereCollider and the
    // question is asked for Collider.
    auto kept = [&] {
        return std::pair{scene().KeptComponents(Recycled::StaticType()), scene().KeptComponents(Collider::StaticType())};
    };
    using Counts = std::pair<size_t, size_t>;
    // Three copies with three Recycled and one collider each give 9 and 3, and 12 over both
    // classes.
    scene().ReserveSpawns(*m_Template, 3, nullptr);
    EXPECT_EQ(kept(), (Counts{9, 3})) << "three parts and one collider a copy, made ahead";
    EXPECT_EQ(pool().KeptComponents(), 12u);
    GameObject* a = SpawnShot();
    GameObject* b = SpawnShot();
    // Two of the three copies are live, so only the parts of the last one count.
    EXPECT_EQ(kept(), (Counts{3, 1}));
    DestroyNow(a);
    EXPECT_EQ(kept(), (Counts{6, 2})) << "a destroyed copy kept again";
    // A copy that lost a part is freed, not kept, and counts nothing.
    Destroy(&b->transform().GetChild(0).gameObject());
    scene().ProcessDestroys(engine().clock().time);
    // Its Spark is gone, so the copy no longer has the template's shape and the counts stay as
    // they were.
    DestroyNow(b);
    EXPECT_EQ(kept(), (Counts{6, 2}));
    // Beyond what is kept the pool makes new copies; they count once kept.
    std::vector<GameObject*> live;
    for (int i = 0; i < 4; ++i) live.push_back(SpawnShot());
    // Two of the four spawns use up the kept copies and the other two are new, so nothing is kept
    // while they live.
    EXPECT_EQ(kept(), (Counts{0, 0}));
    for (GameObject* g : live) DestroyNow(g);
    EXPECT_EQ(kept(), (Counts{12, 4}));
    scene().pool().Clear();
    EXPECT_EQ(kept(), (Counts{0, 0}));
    EXPECT_EQ(pool().KeptComponents(), 0u);
}

TEST_F(TemplatePoolTest, RoomForReservedSpawnsReachesThePhysicsWorldAndSpawnsBeyondItStillWork) {
    GameObject* level = scene().CreateObject("Level");
    SpawnReservation room;
    // The parent passed last tells where the copies will be placed.
    room.Take(scene(), *m_Template, 4, &level->transform());
    // Checked before the first spawn, so the capacity must come from the claim and not from
    // colliders being added.
    EXPECT_GE(engine().physics().Colliders().capacity(), 4u) << "the physics world was not told of the room";

    // Twice the room, all at once: every copy lives as usual, in the world and under the level.
    std::vector<GameObject*> live;
    for (int i = 0; i < 8; ++i) live.push_back(SpawnShot(&level->transform()));
    Frames(1);
    EXPECT_EQ(level->transform().childCount(), 8u);
    // One collider a copy, including the four beyond the claim.
    EXPECT_EQ(engine().physics().Colliders().size(), 8u);
    for (GameObject* g : live) {
        EXPECT_TRUE(g->activeInHierarchy());
        EXPECT_EQ(g->GetComponent<Recycled>()->frames, 1);
    }
    for (GameObject* g : live) DestroyNow(g);
    EXPECT_EQ(engine().physics().Colliders().size(), 0u);
    // The claim was for 4, yet all eight copies are kept.
    EXPECT_EQ(pool().KeptCount(*m_Template), 8u);

    // The level goes first: giving the room back afterwards touches nothing of it.
    DestroyNow(level);
    room.Release();
    EXPECT_EQ(pool().ReservedCount(*m_Template), 0u);
    GameObject* again = scene().CreateObject("Level");
    // After its release the same reservation serves a new parent.
    room.Take(scene(), *m_Template, 2, &again->transform());
    EXPECT_EQ(SpawnShot(&again->transform())->transform().parent(), &again->transform());
}
