/*
 * These tests check collider shapes, overlap queries and trigger contacts of the physics world,
 * mostly through objects loaded from JSON into a running engine. Objects made by the Sphere and
 * Box helpers carry a Touches component, which writes each contact it is told of into one static
 * log. A test places its objects, runs frames or a single step, and compares the log, the contact
 * count or the names a query returns. Order matters in these comparisons: both query results and
 * contact reports follow the order in which colliders were registered.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/assets/Reflect.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Layers.h"
#include "support/EngineFixture.h"
#include "support/GccStringPrepend.h"

using namespace engine;
using testing_support::EngineTest;

namespace {

// Writes every trigger contact its object hears of as "<own name>><other name>".
class Touches : public Component {
    SKY_TYPE(Touches, Component)
public:
    // One log shared by all Touches objects, so that it shows the order of calls between objects.
    // Being static it outlives a test and even an engine restart, and has to be cleared by hand.
    static std::vector<std::string>& Log() {
        static std::vector<std::string> log;
        return log;
    }
    // When set, the object switches itself off from inside the contact callback, after its own
    // entry is written.
    bool deactivateOnTouch = false;
    void OnTriggerEnter(Collider& other) override {
        Log().push_back(gameObject().name + ">" + other.gameObject().name);
        if (deactivateOnTouch) gameObject().SetActive(false);
    }
};

class PhysicsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The type must be known before anything is loaded, because the helpers below name
        // "Touches" in their JSON.
        engine().types().Register<Touches>();
        Touches::Log().clear();
    }
    PhysicsWorld& world() { return engine().physics(); }

    GameObject* Sphere(const std::string& name, Vector3 at, float radius, bool trigger, const std::string& layer = "Default") {
        return LoadObjects({{"name", name},
                            {"position", {at.x, at.y, at.z}},
                            {"layer", layer},
                            {"components",
                             {{{"type", "SphereCollider"}, {"radius", radius}, {"isTrigger", trigger}},
                              {{"type", "Touches"}}}}})[0];
    }
    // The yaw is in degrees about the vertical axis; the other two angles stay zero.
    GameObject* Box(const std::string& name, Vector3 at, Vector3 size, float yaw, bool trigger) {
        return LoadObjects({{"name", name},
                            {"position", {at.x, at.y, at.z}},
                            {"rotation", {0, yaw, 0}},
                            {"components",
                             {{{"type", "BoxCollider"}, {"size", {size.x, size.y, size.z}}, {"isTrigger", trigger}},
                              {{"type", "Touches"}}}}})[0];
    }
    // Keeps the order of the query result, so comparing names also checks the order of the
    // colliders.
    std::vector<std::string> Names(const std::vector<Collider*>& cs) {
        std::vector<std::string> out;
        for (auto* c : cs) out.push_back(c->gameObject().name);
        return out;
    }
};

using Names_ = std::vector<std::string>;

} // namespace

TEST(WorldShape, OverlapTestsOfSpheresAndBoxes) {
    auto sphere = [](Vector3 c, float r) {
        WorldShape s;
        s.kind = ColliderShape::Sphere;
        s.center = c;
        s.radius = r;
        return s;
    };
    // Fills in by hand what a box shape needs: its three axes turned by the yaw, and a radius that
    // encloses the whole box. Half sizes of (1, 1, 1) give a radius of about 1.732, the distance
    // from the centre to a corner.
    auto box = [](Vector3 c, Vector3 half, float yawDegrees) {
        WorldShape s;
        s.kind = ColliderShape::Box;
        s.center = c;
        s.halfSize = half;
        Quaternion q = math::AngleAxis(yawDegrees, math::Up());
        s.axes = {q * math::Right(), q * math::Up(), q * math::Forward()};
        s.radius = glm::length(half);
        return s;
    };
    struct Case {
        const char* what;
        WorldShape a, b;
        bool overlaps;
    };
    // Touching counts as overlapping: centres 2 apart with radii 1 + 1 are a hit. The last case
    // needs the boxes' own axes. Along x each turned box reaches 1.414, together 2.83, more than
    // the 2.1 between them, so x does not separate them. Along the diagonal the centres are 2.97
    // apart while the half sizes add up to only 2.
    const Case cases[] = {
        {"spheres apart", sphere({0, 0, 0}, 1), sphere({2.1f, 0, 0}, 1), false},
        {"spheres touching", sphere({0, 0, 0}, 1), sphere({2, 0, 0}, 1), true},
        {"sphere beside a box face", sphere({1.9f, 0, 0}, 1), box({0, 0, 0}, {1, 1, 1}, 0), true},
        // The corner region of a box is rounder than its bounds: (1.6, 1.6) is 0.85 from the corner.
        {"sphere near a box corner", sphere({1.6f, 0, 1.6f}, 0.8f), box({0, 0, 0}, {1, 1, 1}, 0), false},
        // Turned by 45 degrees a unit box reaches 1.414 along x.
        {"sphere off a box face", sphere({1.6f, 0, 0}, 0.3f), box({0, 0, 0}, {1, 1, 1}, 0), false},
        {"the same sphere by the turned box's edge", sphere({1.6f, 0, 0}, 0.3f), box({0, 0, 0}, {1, 1, 1}, 45), true},
        {"boxes apart on x", box({0, 0, 0}, {1, 1, 1}, 0), box({2.1f, 0, 0}, {1, 1, 1}, 0), false},
        {"a turned box reaching over", box({0, 0, 0}, {1, 1, 1}, 0), box({2.3f, 0, 0}, {1, 1, 1}, 45), true},
        {"turned boxes separated on a diagonal", box({0, 0, 0}, {1, 1, 1}, 45), box({2.1f, 0, 2.1f}, {1, 1, 1}, 45),
         false},
    };
    // Asked both ways round, because the answer must not depend on which shape is on the left.
    for (const Case& c : cases) {
        EXPECT_EQ(c.a.Overlaps(c.b), c.overlaps) << c.what;
        EXPECT_EQ(c.b.Overlaps(c.a), c.overlaps) << c.what << " (swapped)";
    }
}

TEST_F(PhysicsTest, ScaleAndRotationOfTheObjectShapeTheCollider) {
    auto* parent = LoadObjects({{"name", "Parent"},
                                {"scale", 2},
                                {"children",
                                 {{{"name", "Child"},
                                   {"position", {1, 0, 0}},
                                   {"components", {{{"type", "SphereCollider"}, {"radius", 0.5}}}}}}}})[0];
    (void)parent;
    std::vector<Collider*> out;
    // Centre at (2, 0, 0), radius 1 in the world.
    EXPECT_EQ(world().OverlapSphere({3.9f, 0, 0}, 1.0f, PhysicsWorld::AllLayers, out), 1u);
    EXPECT_EQ(world().OverlapSphere({4.1f, 0, 0}, 1.0f, PhysicsWorld::AllLayers, out), 0u);
}

// A part's place is kept between steps: after any write to it or above it, it is found where it
// now is and no longer where it was.
TEST_F(PhysicsTest, APartIsFoundWhereItNowIsAfterAnyWriteToItOrAboveIt) {
    // One way of moving the part's collider. The field nowAt is the world position of the sphere's
    // centre after the change, not that of the part.
    struct Change {
        const char* what;
        std::function<void(Transform& holder, Transform& part, Transform& elsewhere)> apply;
        Vector3 nowAt;
    };
    // The holder stands at (0, -3, 0), the part at (1, 0, 0) under it; the part's sphere is a unit
    // further along the part's own z.
    const Change changes[] = {
        {"the part moves", [](Transform&, Transform& p, Transform&) { p.SetLocalPosition({4, 0, 0}); }, {4, -3, 1}},
        {"the part turns", [](Transform&, Transform& p, Transform&) { p.SetLocalEulerAngles({0, 90, 0}); }, {2, -3, 0}},
        {"the part grows", [](Transform&, Transform& p, Transform&) { p.SetLocalScale(Vector3(3)); }, {1, -3, 3}},
        {"the part is placed in world space",
         [](Transform&, Transform& p, Transform&) { p.SetPosition({-6, 2, 0}); }, {-6, 2, 1}},
        {"the holder moves", [](Transform& h, Transform&, Transform&) { h.SetLocalPosition({0, 5, 0}); }, {1, 5, 1}},
        {"the holder turns", [](Transform& h, Transform&, Transform&) { h.SetLocalEulerAngles({0, 90, 0}); },
         {1, -3, -1}},
        {"the holder grows", [](Transform& h, Transform&, Transform&) { h.SetLocalScale(Vector3(2)); }, {2, -3, 2}},
        {"the part goes under another holder, keeping its local pose",
         [](Transform&, Transform& p, Transform& e) { p.SetParent(&e, false); }, {11, 0, 1}},
        {"the part leaves for the top, keeping its local pose",
         [](Transform&, Transform& p, Transform&) { p.SetParent(nullptr, false); }, {1, 0, 1}},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        // Removes the part and the shot of the previous case, which would otherwise add to the
        // counts below.
        scene().Clear();
        auto* holder = LoadObjects({{"name", "Holder"},
                                    {"position", {0, -3, 0}},
                                    {"children",
                                     {{{"name", "Part"},
                                       {"position", {1, 0, 0}},
                                       {"components",
                                        {{{"type", "SphereCollider"}, {"radius", 0.2}, {"center", {0, 0, 1}}}}}}}}})[0];
        auto* elsewhere = LoadObjects({{"name", "Elsewhere"}, {"position", {10, 0, 0}}})[0];
        Transform& part = holder->transform().GetChild(0);
        const Vector3 wasAt(1, -3, 1);
        std::vector<Collider*> out;
        // Read once, so the place is kept.
        ASSERT_EQ(world().OverlapSphere(wasAt, 0.1f, PhysicsWorld::AllLayers, out), 1u) << "before the change";
        // No step or frame runs between the change and the next query, so the query itself has to
        // notice that the kept place is out of date.
        c.apply(holder->transform(), part, elsewhere->transform());
        world().OverlapSphere(c.nowAt, 0.1f, PhysicsWorld::AllLayers, out);
        EXPECT_EQ(Names(out), (Names_{"Part"}));
        EXPECT_EQ(world().OverlapSphere(wasAt, 0.1f, PhysicsWorld::AllLayers, out), 0u) << "still where it was";
        // A step places it from the same kept values: a shot at the new place touches it.
        Sphere("Shot", c.nowAt, 0.1f, true);
        // The shot is a trigger, which a contact needs, and the part is the only other collider,
        // so exactly one contact is expected.
        world().Step(0.02f);
        EXPECT_EQ(world().ContactCount(), 1u);
    }
}

TEST_F(PhysicsTest, OverlapQueriesFollowRegistrationOrderLayersAndExclusion) {
    // C, A and B all reach the query sphere around the origin. Their names are out of alphabetical
    // order on purpose for the comparison: a result sorted by name would fail.
    Sphere("C", {0, 0, 0}, 1, false);
    Sphere("A", {1, 0, 0}, 1, false, "Bullet");
    auto* b = Sphere("B", {-1, 0, 0}, 1, true);
    Sphere("Far", {50, 0, 0}, 1, false);
    std::vector<Collider*> out;
    world().OverlapSphere({0, 0, 0}, 0.5f, PhysicsWorld::AllLayers, out);
    EXPECT_EQ(Names(out), (Names_{"C", "A", "B"})); // registration order, triggers included

    // The mask holds the layers to search, so inverting the Bullet bit searches all the others.
    // Each query replaces the contents of out; results do not pile up across calls.
    world().OverlapSphere({0, 0, 0}, 0.5f, ~layers::Mask(layers::NameToLayer("Bullet")), out);
    EXPECT_EQ(Names(out), (Names_{"C", "B"}));

    // The transform passed last is left out of the result, which drops B although it lies within
    // reach.
    world().OverlapSphere({0, 0, 0}, 0.5f, PhysicsWorld::AllLayers, out, &b->transform());
    EXPECT_EQ(Names(out), (Names_{"C", "A"}));

    // An inactive object's collider is outside the world; back, it registers anew at the end.
    b->SetActive(false);
    world().OverlapSphere({0, 0, 0}, 0.5f, PhysicsWorld::AllLayers, out);
    EXPECT_EQ(Names(out), (Names_{"C", "A"}));
    b->SetActive(true);
    world().OverlapSphere({0, 0, 0}, 0.5f, PhysicsWorld::AllLayers, out);
    EXPECT_EQ(Names(out), (Names_{"C", "A", "B"}));
}

TEST_F(PhysicsTest, ExclusionCoversTheWholeHierarchyBelow) {
    auto* root = LoadObjects({{"name", "Missle"},
                              {"components", {{{"type", "SphereCollider"}, {"radius", 0.3}}}},
                              {"children",
                               {{{"name", "Fin"}, {"components", {{{"type", "BoxCollider"}, {"size", {1, 1, 1}}}}}}}}})[0];
    Sphere("Other", {0.5f, 0, 0}, 0.5f, false);
    std::vector<Collider*> out;
    // The query is wide enough to reach the root's sphere, its child's box and Other. Passing the
    // root's transform must remove the first two together.
    world().OverlapSphere({0, 0, 0}, 2.0f, PhysicsWorld::AllLayers, out, &root->transform());
    EXPECT_EQ(Names(out), (Names_{"Other"}));
}

TEST_F(PhysicsTest, ATriggerContactIsToldToBothObjectsOnceWhenItBegins) {
    auto* bullet = Sphere("Bullet", {-5, 0, 0}, 0.5f, true);
    Box("Wing", {0, 0, 0}, {2, 1, 2}, 0, false);
    Frames(1);
    EXPECT_TRUE(Touches::Log().empty());

    // The bullet now spans x from -1.7 to -0.7, which reaches into the wing around the origin.
    bullet->transform().SetPosition({-1.2f, 0, 0});
    Frames(1);
    // Both sides are told, the one registered first going first. The log is never cleared within
    // this test, so later counts include these two entries.
    EXPECT_EQ(Touches::Log(), (Names_{"Bullet>Wing", "Wing>Bullet"}));
    Frames(3); // still touching: no new begin
    EXPECT_EQ(Touches::Log().size(), 2u);

    bullet->transform().SetPosition({-5, 0, 0});
    // This frame is needed for a step to see the two apart. Without it the contact would simply
    // carry on, and the move back would report nothing new.
    Frames(1);
    bullet->transform().SetPosition({0, 0, 0});
    Frames(1);
    EXPECT_EQ(Touches::Log().size(), 4u); // a second contact after separating
}

TEST_F(PhysicsTest, AContactEndsWhileNoTriggerIsLeftAndBeginsAgainWithOne) {
    auto* shot = Sphere("Shot", {0, 0, 0}, 1, true);
    Sphere("Hull", {0.5f, 0, 0}, 1, false);
    Frames(1);
    EXPECT_EQ(Touches::Log(), (Names_{"Shot>Hull", "Hull>Shot"}));
    // Without a trigger in the world the touching pair is no contact...
    shot->GetComponent<SphereCollider>()->isTrigger = false;
    // The trigger flag is changed on a live collider and takes effect at the next step, without
    // registering it again.
    Frames(2);
    // The spheres still overlap here; the contact is gone only because neither of them is a
    // trigger.
    EXPECT_EQ(world().ContactCount(), 0u);
    // ...so becoming a trigger again, still touching, begins a new one.
    shot->GetComponent<SphereCollider>()->isTrigger = true;
    Frames(1);
    EXPECT_EQ(Touches::Log(), (Names_{"Shot>Hull", "Hull>Shot", "Shot>Hull", "Hull>Shot"}));
    EXPECT_EQ(world().ContactCount(), 1u);
}

TEST_F(PhysicsTest, SolidCollidersAloneReportNothingAndIgnoredLayersStaySilent) {
    Sphere("Hull", {0, 0, 0}, 1, false);
    Sphere("Hull2", {0.5f, 0, 0}, 1, false);
    Sphere("Shot", {0, 0.5f, 0}, 1, true, "Bullet");
    Sphere("Shot2", {0, -0.5f, 0}, 1, true, "Bullet");
    // A layer can be set to ignore itself. Shot and Shot2 are 1 apart with radii of 1, so without
    // this line they would report each other.
    world().IgnoreLayerCollision(layers::NameToLayer("Bullet"), layers::NameToLayer("Bullet"));
    // Four pairs remain, each giving two entries. They are taken in registration order: Hull with
    // both shots first, then Hull2 with both.
    Frames(1);
    // Shot and Shot2 ignore each other; each meets both hulls; the hulls never report each other.
    EXPECT_EQ(Touches::Log(), (Names_{"Hull>Shot", "Shot>Hull", "Hull>Shot2", "Shot2>Hull", "Hull2>Shot",
                                      "Shot>Hull2", "Hull2>Shot2", "Shot2>Hull2"}));
    EXPECT_TRUE(world().GetIgnoreLayerCollision(layers::NameToLayer("Bullet"), layers::NameToLayer("Bullet")));
    EXPECT_FALSE(world().GetIgnoreLayerCollision(layers::NameToLayer("Bullet"), 0));
}

TEST_F(PhysicsTest, TheAuthoredLayerMatrixIsAppliedWhenTheSceneStarts) {
    LoadObjects({{"name", "Physics"},
                 {"components",
                  {{{"type", "PhysicsSettings"},
                    {"ignoredCollisions",
                     nlohmann::json::array({{{"a", "Missle"}, {"b", "Aircraft"}}, {{"a", "Bullet"}, {"b", "Bullet"}}})}}}}});
    int missle = layers::NameToLayer("Missle"), aircraft = layers::NameToLayer("Aircraft");
    // Asked in the opposite order to the authored pair, since ignoring works both ways.
    EXPECT_TRUE(world().GetIgnoreLayerCollision(aircraft, missle));
    EXPECT_TRUE(world().GetIgnoreLayerCollision(layers::NameToLayer("Bullet"), layers::NameToLayer("Bullet")));
    // Only the listed pairs are ignored; Aircraft appearing in one of them does not make aircraft
    // ignore each other.
    EXPECT_FALSE(world().GetIgnoreLayerCollision(aircraft, aircraft));
}

TEST_F(PhysicsTest, AnObjectSwitchedOffByAContactHearsNoMoreAndIsNotTold) {
    // The bullet has to be created first: that puts it at the front of its pairs, so it hears of A
    // and goes out before A is told.
    auto* bullet = Sphere("Bullet", {0, 0, 0}, 0.5f, true);
    bullet->GetComponent<Touches>()->deactivateOnTouch = true;
    // A and B each overlap the bullet and also touch each other at the origin, but both are solid,
    // so that pair adds nothing to the log.
    Sphere("A", {0.5f, 0, 0}, 0.5f, false);
    Sphere("B", {-0.5f, 0, 0}, 0.5f, false);
    Frames(1);
    // The bullet meets A first and goes out: neither A nor B hears of it afterwards.
    EXPECT_EQ(Touches::Log(), (Names_{"Bullet>A"}));
    // Switching the bullet off takes its collider out of the world, leaving those of A and B.
    EXPECT_EQ(world().Colliders().size(), 2u);
}

TEST_F(PhysicsTest, ContactsBetweenCollidersOfOneObjectAreNotReported) {
    // The sphere is a trigger and shares its place with the box, so only their belonging to the
    // same object keeps this pair silent.
    LoadObjects({{"name", "Craft"},
                 {"components",
                  {{{"type", "SphereCollider"}, {"radius", 1}, {"isTrigger", true}},
                   {{"type", "BoxCollider"}},
                   {{"type", "Touches"}}}}});
    Frames(1);
    EXPECT_TRUE(Touches::Log().empty());
}

TEST_F(PhysicsTest, TheSameSceneGivesTheSameContactsInTheSameOrder) {
    // Builds the row of spheres, runs it and returns a copy of the log, so the first result
    // survives the clearing at the start of the second run.
    auto run = [this] {
        Touches::Log().clear();
        std::vector<GameObject*> shots;
        for (int i = 0; i < 12; ++i) {
            // Multiplying by 7 modulo 12 visits every place once in a scattered order: 0, 7, 2, 9
            // and so on, giving x = -6, 1, -4, 3. Neighbours in space are 1 apart and overlap with
            // radii of 0.6, while spheres 2 apart do not. Even numbers land on even places, so
            // each neighbouring pair has exactly one trigger.
            float x = static_cast<float>((i * 7) % 12) - 6.0f;
            SKYACE_GCC_STRING_PREPEND_BEGIN
            Sphere("S" + std::to_string(i), {x, 0, 0}, 0.6f, i % 2 == 0);
            SKYACE_GCC_STRING_PREPEND_END
        }
        Frames(2);
        return Touches::Log();
    };
    auto first = run();
    Restart();
    // SetUp does not run again after a restart, so the component type has to be registered here
    // before the second load.
    engine().types().Register<Touches>();
    auto second = run();
    // Guards the comparison below, which two empty logs would also pass.
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, second);
}
