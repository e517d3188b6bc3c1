/*
 * Puts enemy aircraft into a level that holds only the player and checks how they steer, shoot,
 * launch missiles and choose waypoints. A test places the aircraft by hand, then either calls one
 * step such as AvoidHandler or FollowTargetLogic directly, or runs frames so that the enemy's own
 * target search acts. Tests of following first run a frame to gain a target, because the follow
 * steps work on the target already held. The count read through FrameCount rises by one with each
 * follow step, so it also serves to tell how many steps ran.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/gameplay/space/EnemyCombatAircraft.h"
#include "game/gameplay/space/Gun.h"
#include "game/gameplay/space/Level.h"
#include "game/gameplay/space/LevelSpace.h"
#include "game/gameplay/space/PlayerCombatAircraft.h"
#include "game/gameplay/space/Slot.h"
#include "SpaceTest.h"

using namespace space_testing;
using engine::Vector3;

namespace {

// A level with the player's aircraft and no enemies of its own; enemies are added by hand.
class EnemyPilotTest : public SpaceTest {
protected:
    void SetUp() override {
        SpaceTest::SetUp();
        level = StartWithLevel("Space/EmptyLevel_T");
        player = level->Player();
    }
    // Builds an enemy without missiles, and with a gun only on request. It gets no ApplyMove here,
    // so a test that needs it calls it before its first frame.
    EnemyCombatAircraft* Enemy(Vector3 at, bool withGun = false) {
        auto* e = level->Create(Template<EnemyCombatAircraft>("EnemyCombatAircraft"));
        e->transform().SetPosition(at);
        e->ApplyParts("Space/Wing_T", "Space/Body_T", "Space/Tail_T", "", withGun ? "Space/Gun_T" : "", {});
        return e;
    }
    Level* level = nullptr;
    PlayerCombatAircraft* player = nullptr;
};

} // namespace

// Closeness is 1 - distance / 10. At 5 units it is 0.5, which the curve turns into weight 1: (0,
// 0, 1) plus 1 * (-1, 0, 0), normalized, gives the first expected course. At 10 units the weight
// is 0, and 20 is out of range.
TEST_F(EnemyPilotTest, TheClosestAircraftWithinTenUnitsBendsTheCourseByTheCurvesWeight) {
    EnemyCombatAircraft* e = Enemy(Vector3(0));
    struct Case {
        float distance;
        Vector3 direction;
    };
    // The curve runs from 0 at closeness 0 to 2 at closeness 1: 1 at 5 units.
    const Case cases[] = {{5, glm::normalize(Vector3(-1, 0, 1))}, {10, Vector3(0, 0, 1)}, {20, Vector3(0, 0, 1)}};
    for (const Case& c : cases) {
        player->transform().SetPosition({c.distance, 0, 0});
        // AvoidHandler writes the bent course back into direction, so without this reset the
        // second case would start from the result of the first.
        e->direction = Vector3(0, 0, 1);
        e->AvoidHandler();
        EXPECT_NEAR(glm::distance(e->direction, c.direction), 0, 1e-4) << c.distance << " units";
    }
    EXPECT_NEAR(e->AvoidCurve().Evaluate(0.5f), 1, 1e-4);
}

TEST_F(EnemyPilotTest, OnlyTheNearestOfSeveralCloseAircraftIsAvoided) {
    EnemyCombatAircraft* e = Enemy(Vector3(0));
    // Both aircraft are within ten units, 4 behind and 6 to the right, so only the distance
    // decides between them.
    EnemyCombatAircraft* other = Enemy({0, 0, -4});
    player->transform().SetPosition({6, 0, 0});
    // The course starts with z = 0, so a positive z afterwards can only come from the push away
    // from the aircraft at z = -4.
    e->direction = Vector3(1, 0, 0);
    e->AvoidHandler();
    EXPECT_EQ(e->AvoidObject(), static_cast<ISpaceObject*>(other));
    EXPECT_GT(e->direction.z, 0); // pushed away from the one behind it
}

TEST_F(EnemyPilotTest, TheGunFallsSilentOnceTheTargetIsBeyondThirtyUnits) {
    EnemyCombatAircraft* e = Enemy(Vector3(0), true);
    e->ApplyMove(false);
    // At 29 units straight ahead the frame's search both takes the player as target and starts the
    // gun.
    player->transform().SetPosition({0, 0, 29});
    Frames(1);
    auto* gun = dynamic_cast<Gun*>(e->gunMount()->GetWeapon());
    ASSERT_NE(gun, nullptr);
    ASSERT_EQ(e->Target(), player);
    EXPECT_TRUE(gun->IsShooting());
    e->FollowTargetLogic();
    EXPECT_TRUE(gun->IsShooting());
    // 29 and 31 lie either side of the limit. No frame runs in between, so it is this one follow
    // step that silences the gun.
    player->transform().SetPosition({0, 0, 31});
    e->FollowTargetLogic();
    EXPECT_FALSE(gun->IsShooting());
}

TEST_F(EnemyPilotTest, NoMissileLeavesInTheFirstTwoHundredCountsOfEveryFiveHundred) {
    auto* e = level->Create(Template<EnemyCombatAircraft>("EnemyCombatAircraft"));
    e->ApplyParts("Space/Wing_T", "Space/Body_T", "Space/Tail_T", "", "",
                  {"Space/Missle_T", "Space/Missle_T", "Space/Missle_T"});
    e->ApplyMove(false);
    player->transform().SetPosition({0, 0, 60});
    Frames(1);
    ASSERT_EQ(e->Target(), player);
    // A multiple of 500 starts a fresh stretch: counts 500 to 699 are 0 to 199 within their five
    // hundred, the part in which launches are held back.
    e->SetFrameCount(500);
    for (int i = 0; i < 200; ++i) e->FollowTargetLogic();
    EXPECT_EQ(e->MissleCount(), 3);
    EXPECT_EQ(e->FrameCount(), 700);
}

// Steps due together (a follow subscribed many times over) share their bearing, but each still
// steers and draws as a step of its own would, a missile launch included.
TEST_F(EnemyPilotTest, FollowStepsDueTogetherSteerDrawAndLaunchAsStepsOneByOne) {
    auto* e = level->Create(Template<EnemyCombatAircraft>("EnemyCombatAircraft"));
    e->ApplyParts("Space/Wing_T", "Space/Body_T", "Space/Tail_T", "", "Space/Gun_T",
                  {"Space/Missle_T", "Space/Missle_T", "Space/Missle_T"});
    e->ApplyMove(false);
    player->transform().SetPosition({3, 20, 60}); // beyond the gun's range, above: the bearing climbs
    Frames(1);
    ASSERT_EQ(e->Target(), player);
    // 600 steps from count 0 hold one stretch (200-499) where a launch may come.
    const int steps = 600;
    struct Outcome {
        Vector3 direction;
        int frames, launched, nextDraw;
    };
    // Course, count and random seed are set back so that both runs start alike. The missiles are
    // not refilled: the second run starts with one fewer, which is why launches are measured as a
    // difference.
    auto run = [&](bool together) {
        e->direction = Vector3(-1, 0, 0);
        e->SetFrameCount(0);
        const int missiles = e->MissleCount();
        engine::Rng().Seed(2);
        if (together) {
            // Stands for 600 calls that are due at once, handed to FollowTarget in a single call.
            engine::Event<>::Runs runs(steps);
            e->FollowTarget(runs);
        } else {
            for (int i = 0; i < steps; ++i) e->FollowTargetLogic();
        }
        // Braced initializers are evaluated left to right, so this draw comes after the steps. An
        // equal value from so wide a range shows that both runs used up the same number of random
        // draws.
        return Outcome{e->direction, e->FrameCount(), missiles - e->MissleCount(), engine::Rng().Range(0, 1 << 30)};
    };
    const Outcome oneByOne = run(false);
    const Outcome together = run(true);
    ASSERT_EQ(oneByOne.launched, 1); // this seed's draws launch one
    EXPECT_EQ(together.launched, 1);
    EXPECT_EQ(together.nextDraw, oneByOne.nextDraw);
    EXPECT_EQ(together.frames, steps);
    EXPECT_EQ(oneByOne.frames, steps);
    // Compared exactly, not within a tolerance: sharing the bearing must not change even the
    // rounding of the course.
    for (int axis = 0; axis < 3; ++axis) EXPECT_EQ(together.direction[axis], oneByOne.direction[axis]) << axis;
    // The player is 20 units higher, yet the course stays level.
    EXPECT_EQ(together.direction.y, 0);
    EXPECT_GT(together.direction.z, 0.5f); // turned round toward the player
    auto* gun = dynamic_cast<Gun*>(e->gunMount()->GetWeapon());
    ASSERT_NE(gun, nullptr);
    EXPECT_FALSE(gun->IsShooting());
}

TEST_F(EnemyPilotTest, ALoneEnemyWandersAroundItselfAndAHitPicksANewWaypointAtOnce) {
    // With the player gone the enemy finds no one else and becomes its own main target, so its
    // waypoints lie around itself.
    player->Dispose();
    Frames(1);
    EnemyCombatAircraft* e = Enemy({10, 0, 10});
    Frames(1);
    EXPECT_EQ(e->MainTarget(), e);
    EXPECT_LE(glm::length(e->RandomOffset()), level->MapLength() + 1e-3f);
    EXPECT_EQ(e->RandomOffset().y, 0);
    Vector3 first = e->CurrentWaypoint();
    // The time allowed for a leg is its length over the speed; 50 units at speed 20 would give 2.5
    // s.
    EXPECT_NEAR(e->TargetTime(), glm::distance(Vector3(10, 0, 10), first) / e->Speed(), 0.05f);
    // A hit sets both the elapsed time and the allowed time to 1, which ends the leg. The next
    // frame therefore picks a new waypoint and starts the clock again, hence the small CurrentTime
    // below.
    e->ApplyImpact(Hit(1));
    EXPECT_EQ(e->TargetTime(), 1);
    EXPECT_EQ(e->CurrentTime(), 1);
    Frames(1);
    EXPECT_NE(e->CurrentWaypoint(), first);
    EXPECT_LT(e->CurrentTime(), 0.05f);
}

TEST_F(EnemyPilotTest, SwitchingStraightToAnotherTargetFollowsTwiceAndEachCancelRemovesOne) {
    EnemyCombatAircraft* e = Enemy(Vector3(0));
    e->ApplyMove(false);
    player->transform().SetPosition({0, 0, -50}); // behind: the search finds nothing
    Frames(1);
    e->ApplyTarget(player);
    // The second call adds another follow step without taking away the first, so each frame now
    // counts up by two.
    e->ApplyTarget(player);
    int before = e->FrameCount();
    Frames(1); // both follow steps run; then the search, seeing nothing ahead, cancels once
    EXPECT_EQ(e->FrameCount() - before, 2);
    // The target is cleared by the first cancel although one follow step is still subscribed; the
    // next frame counts one more.
    EXPECT_EQ(e->Target(), nullptr);
    before = e->FrameCount();
    Frames(1);
    EXPECT_EQ(e->FrameCount() - before, 1);
    e->CancelTarget();
    before = e->FrameCount();
    Frames(1);
    EXPECT_EQ(e->FrameCount() - before, 0);
}
