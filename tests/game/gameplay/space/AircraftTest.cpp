#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/MeshRenderer.h"
#include "game/gameplay/space/CombatAircraft.h"
#include "game/gameplay/space/PartAircraft.h"
#include "SpaceTest.h"

using namespace space_testing;
using engine::Vector2;
using engine::Vector3;

namespace {

class AircraftTest : public SpaceTest {
protected:
    // A bare aircraft flying at `speed` along +z.
    Aircraft* Flyer(float speed) {
        StartScene();
        Aircraft* a = Spawn<Aircraft>("Aircraft");
        a->ApplySpeed(speed);
        a->ApplyMove(true);
        return a;
    }
    static float Heading(const Aircraft& a) {
        Vector3 f = a.transform().forward();
        return std::atan2(f.x, f.z);
    }
};

} // namespace

TEST_F(AircraftTest, HoldingTheHeadingRocksTheModelBetweenMinusAndPlusTenEveryTwoSeconds) {
    Aircraft* a = Flyer(20);
    a->Move({0, 1}); // the forward axis itself
    std::vector<float> tortle;
    float lowest = 0, highest = 0;
    for (int step = 0; step < 200; ++step) {
        Frames(1);
        tortle.push_back(a->tortle);
        lowest = std::min(lowest, a->ModelRoll());
        highest = std::max(highest, a->ModelRoll());
    }
    // Steps of 0.02 s: the wave is -10 at 0 s, 0 at 0.5 s, +10 at 1 s, back to -10 at 2 s.
    EXPECT_NEAR(tortle[0], -10, 1e-3);
    EXPECT_NEAR(tortle[25], 0, 1e-3);
    EXPECT_NEAR(tortle[50], 10, 1e-3);
    EXPECT_NEAR(tortle[100], -10, 1e-3);
    EXPECT_NEAR(tortle[150], 10, 1e-3);
    EXPECT_GE(lowest, -10.01f);
    EXPECT_LE(highest, 10.01f);
    EXPECT_GT(highest, 9.0f);
    EXPECT_NEAR(Heading(*a), 0, 1e-5); // straight on
    EXPECT_NEAR(a->transform().position().z, 20 * 0.02f * 200, 1e-2);
}

TEST_F(AircraftTest, AHardRightTurnBanksToMinusFortyFiveInAQuarterSecondAndTurnsAtAQuarterOfTheSpeed) {
    Aircraft* a = Flyer(20);
    a->Move({1, 0});
    Frames(10);
    // 20 / 4 = 5 radians per second for 0.2 s.
    EXPECT_NEAR(Heading(*a), 1.0f, 1e-3);
    EXPECT_FLOAT_EQ(a->tortle, -45);
    EXPECT_GT(a->ModelRoll(), -40.0f); // 180 degrees per second: 36 so far
    Frames(3);
    EXPECT_NEAR(a->ModelRoll(), -45, 1e-2);
    // Faces the commanded direction (0.1 rad a step: on the 16th step), then rocks from phase 0.
    Frames(2);
    EXPECT_FLOAT_EQ(a->tortle, -45);
    Frames(1);
    EXPECT_NEAR(Heading(*a), math::Pi / 2, 1e-4);
    EXPECT_NEAR(a->tortle, -9.6f, 1e-4); // time 0 + one step's 0.04
}

TEST_F(AircraftTest, AHardLeftTurnBanksToPlusFortyFiveAndRocksFromPhaseOneAfterwards) {
    Aircraft* a = Flyer(20);
    a->Move({-1, 0});
    Frames(15);
    EXPECT_FLOAT_EQ(a->tortle, 45);
    Frames(1);
    // Heading reached: the wave starts from time 1 (tortle 0), not from -10.
    EXPECT_NEAR(Heading(*a), -math::Pi / 2, 1e-4);
    EXPECT_NEAR(a->tortle, 0.4f, 1e-4); // time 1 + one step's 0.04
}

// A bank is held over many steps; a turn to the other side, and then the rocking, lean the model
// over to the new side's bank.
TEST_F(AircraftTest, ATurnToTheOtherSideBanksTheModelOverToThatSide) {
    Aircraft* a = Flyer(4); // slow: 1 radian a second, so each turn lasts
    a->Move({1, 0});
    Frames(20);
    EXPECT_FLOAT_EQ(a->tortle, -45);
    EXPECT_NEAR(a->ModelRoll(), -45, 1e-2);
    a->Move({-1, 0});
    Frames(30);
    EXPECT_FLOAT_EQ(a->tortle, 45);
    EXPECT_NEAR(a->ModelRoll(), 45, 1e-2);
    // Straight on: the wave from phase 1 (lean 0) turns the model back toward level.
    a->StopMove();
    Frames(1);
    EXPECT_LT(a->ModelRoll(), 45 - 3.0f);
}

TEST_F(AircraftTest, CommandedStraightBackItSwingsRoundInTheBattlePlane) {
    Aircraft* a = Flyer(20);
    a->Move({0, -1}); // exactly opposite the heading
    float widest = 0;
    for (int step = 0; step < 40; ++step) {
        Frames(1);
        Vector3 p = a->transform().position();
        ASSERT_NEAR(p.y, 0, 1e-5) << "step " << step;
        ASSERT_NEAR(a->transform().forward().y, 0, 1e-5) << "step " << step;
        widest = std::max(widest, std::abs(p.x));
        if (step == 10) {
            EXPECT_FLOAT_EQ(std::abs(a->tortle), 45); // banked into a flat turn
        }
    }
    EXPECT_GT(widest, 5.0f); // it went round, not over
    EXPECT_NEAR(std::abs(Heading(*a)), math::Pi, 1e-4);
}

TEST_F(AircraftTest, AZeroCommandKeepsTheHeadingAndLettingGoHoldsTheCurrentOne) {
    Aircraft* a = Flyer(20);
    a->Move({0, 0});
    Frames(30);
    EXPECT_NEAR(Heading(*a), 0, 1e-6);
    a->Move({1, 0});
    Frames(5);
    float h = Heading(*a);
    a->StopMove();
    Frames(30);
    EXPECT_NEAR(Heading(*a), h, 1e-4);
}

TEST_F(AircraftTest, SwitchingFlightOnTwiceStepsOnceAndOffStops) {
    Aircraft* a = Flyer(10);
    a->ApplyMove(true);
    Frames(1);
    EXPECT_NEAR(a->transform().position().z, 0.2f, 1e-5);
    a->ApplyMove(false);
    Frames(5);
    EXPECT_NEAR(a->transform().position().z, 0.2f, 1e-5);
    EXPECT_FALSE(a->isMoved());
}

TEST_F(AircraftTest, PartsAddTheirSpeedAndArmourAndTheSchemeRecoloursEveryPart) {
    StartScene();
    Aircraft* a = Spawn<Aircraft>("Aircraft");
    a->ApplyParts("Space/Wing_T", "Space/Body_T", "Space/Tail_T", "Space/Color_T");
    EXPECT_FLOAT_EQ(a->Speed(), 20);
    EXPECT_FLOAT_EQ(a->Armor(), 50);
    EXPECT_FLOAT_EQ(a->TotalArmor(), 50);
    Frames(1); // the scheme acts before its first frame, then goes
    auto* wing = a->wingModel()->GetComponent<engine::MeshRenderer>();
    auto* body = a->bodyModel()->GetComponent<engine::MeshRenderer>();
    EXPECT_EQ(wing->materials[0]->color, (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(wing->materials[1]->color, (engine::Color{0, 1, 0, 1}));
    EXPECT_EQ(body->materials[0]->color, (engine::Color{1, 0, 0, 1}));
    // Each aircraft owns its materials: the template keeps its colour.
    auto* t = Root().Assets().Get("Space/Wing_T")->GetComponent<engine::MeshRenderer>();
    EXPECT_EQ(t->materials[0]->color, (engine::Color{1, 1, 1, 1}));
    EXPECT_EQ(a->transform().childCount(), 1u); // only the model root: the scheme removed itself
}

TEST_F(AircraftTest, APartNameWithoutTemplateIsReportedAndTheRestIsBuilt) {
    StartScene();
    Aircraft* a = Spawn<Aircraft>("Aircraft");
    testing_support::LogCapture log;
    a->ApplyParts("Space/NoSuchWing", "Space/Body_T", "Space/Tail_T", "Space/NoSuchColor");
    EXPECT_TRUE(log.ContainsError("Space/NoSuchWing"));
    EXPECT_TRUE(log.ContainsError("Space/NoSuchColor"));
    EXPECT_EQ(a->wingModel(), nullptr);
    ASSERT_NE(a->bodyModel(), nullptr);
    EXPECT_FLOAT_EQ(a->Speed(), 15);
    EXPECT_FLOAT_EQ(a->Armor(), 40);
}

TEST_F(AircraftTest, DamageEqualToTheArmourDestroysAndLeavesTheEffect) {
    StartScene();
    Aircraft* a = Spawn<Aircraft>("Aircraft", {5, 0, 7},
                                  {{"_internalSettings", {{"Destroy", {{"asset", "Space/Wreck_T"}}}}}});
    a->ApplyArmor(50);
    Hit almost(49.5f);
    a->ApplyImpact(almost);
    EXPECT_FALSE(a->IsDisposed());
    EXPECT_FLOAT_EQ(a->Armor(), 0.5f);
    Hit rest(0.5f);
    a->ApplyImpact(rest);
    EXPECT_TRUE(a->IsDisposed());
    EXPECT_FALSE(a->Component::gameObject().activeSelf());
    EXPECT_EQ(a->Direction(), Vector3(0));
    engine::GameObject* wreck = scene().Find("Wreck_T");
    ASSERT_NE(wreck, nullptr);
    EXPECT_NEAR(glm::distance(wreck->transform().position(), Vector3(5, 0, 7)), 0, 1e-5);
    EXPECT_NEAR(wreck->transform().localEulerAngles().y, 30, 1e-3);
}
