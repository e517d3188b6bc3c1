/*
 * Checks the scenery that turns to give the impression of flight, in two layouts. BackgroundTest
 * has the earth and clouds as children of the BackgroundCamera, so turning it carries them along.
 * SceneryTest makes the scenery a separate object, which has to follow the aircraft while the
 * earth turns beneath it. In both, Play takes the aircraft whose heading and speed drive the
 * motion and also arranges the clouds, and Stop ends the motion. A further test covers the depth
 * texture settings of two cameras.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/scene/Layers.h"
#include "game/gameplay/space/BackgroundCamera.h"
#include "game/gameplay/space/DepthTexture.h"
#include "game/gameplay/space/PlayerCombatAircraft.h"
#include "SpaceTest.h"

using namespace space_testing;
using engine::Vector3;

namespace {

class BackgroundTest : public SpaceTest {
protected:
    void SetUp() override {
        SpaceTest::SetUp();
        StartScene(json::parse(R"([ {
          "name": "Background",
          "components": [ { "type": "BackgroundCamera", "_earth": { "ref": "earth" }, "_clouds": { "ref": "clouds" } } ],
          "children": [
            { "name": "Earth", "id": "earth", "position": [0, -100, 0] },
            { "name": "Clouds", "id": "clouds", "children": [
              { "name": "Cloud0", "position": [50, -20, 0], "scale": [2, 2, 2] },
              { "name": "Cloud1", "position": [0, -30, 60] } ] } ]
        }, { "name": "Camera", "components": [ { "type": "Camera" }, { "type": "DepthTexture" } ] },
           { "name": "Far", "components": [ { "type": "Camera" }, { "type": "DepthTexture", "m_SkipLayers": ["Background"] } ] } ])"));
        // The objects of this JSON start at index 1 of the roots: Background is 1, Camera 2 and
        // Far 3. Adding or reordering objects above shifts the indices the tests use.
        background = m_Roots[1]->GetComponent<BackgroundCamera>();
    }
    // The player's aircraft at speed 20, heading along `heading`.
    PlayerCombatAircraft* Flying(Vector3 heading, bool moving = true) {
        auto* p = Spawn<PlayerCombatAircraft>("PlayerCombatAircraft");
        p->transform().SetForward(heading);
        // The command matches the direction already faced, so the aircraft flies straight on and
        // the axis stays constant during a test.
        p->Move({heading.x, heading.z});
        p->ApplySpeed(20);
        p->ApplyMove(moving);
        return p;
    }
    BackgroundCamera* background = nullptr;
};

} // namespace

TEST_F(BackgroundTest, TheBackgroundTurnsATenthOfTheSpeedPerStepAboutAnAxisFromTheHeading) {
    struct Case {
        Vector3 heading;
        Vector3 axis;
    };
    // The axis lies in the flight plane at right angles to the heading: flying along +z turns
    // about -x, flying along +x about -z.
    for (Case c : {Case{{0, 0, 1}, {-1, 0, 0}}, Case{{1, 0, 0}, {0, 0, -1}}}) {
        Restart(); // a new engine with the background scene again
        background->Play(Flying(c.heading));
        Frames(10);
        EXPECT_NEAR(glm::distance(background->Axis(), c.axis), 0, 1e-5);
        // 20 / 10 * 0.02 = 0.04 degrees a frame.
        engine::Quaternion expected = glm::angleAxis(glm::radians(0.4f), c.axis);
        engine::Quaternion got = background->transform().rotation();
        // A quaternion and its negative are the same rotation, hence the absolute value. The
        // tolerance has to be this tight because the angle is small: a background that never
        // turned would still score about 1 - 6e-6.
        EXPECT_NEAR(std::abs(glm::dot(expected, got)), 1, 1e-7) << c.heading.x;
        EXPECT_NEAR(glm::degrees(glm::angle(got)), 0.4f, 2e-3);
    }
}

TEST_F(BackgroundTest, ItStandsStillWhileTheFlightIsOffAndAfterStop) {
    PlayerCombatAircraft* p = Flying({0, 0, 1}, false);
    // Play alone moves nothing; the aircraft must be in flight too.
    background->Play(p);
    Frames(10);
    EXPECT_EQ(background->transform().rotation(), engine::Quaternion(1, 0, 0, 0));
    // The flight is switched on here so that Stop is the only thing left that can hold the
    // background still.
    p->ApplyMove(true);
    background->Stop();
    Frames(10);
    EXPECT_EQ(background->transform().rotation(), engine::Quaternion(1, 0, 0, 0));
}

TEST_F(BackgroundTest, PlayTurnsTheCloudsToTheEarthAndScalesThemUpEachTime) {
    ASSERT_NE(scene().Find("Cloud0"), nullptr);
    engine::Transform& cloud = scene().Find("Cloud0")->transform();
    PlayerCombatAircraft* p = Flying({0, 0, 1});
    background->Play(p);
    float first = cloud.localScale().x;
    // The authored scale is 2 and the factor lies between 1 and 3, so the first result is between
    // 2 and 6.
    EXPECT_GE(first, 2);
    EXPECT_LE(first, 6);
    // No frame has run since Play, so the background is still unturned and the earth is at its
    // authored place.
    Vector3 toEarth = glm::normalize(Vector3(0, -100, 0) - cloud.position());
    EXPECT_NEAR(glm::dot(cloud.forward(), toEarth), 1, 1e-5);
    background->Play(p); // a second level: the factors multiply up
    // A factor is at least 1, so the scale cannot shrink; it may stay equal.
    EXPECT_GE(cloud.localScale().x, first);
}

TEST_F(BackgroundTest, TheDepthTextureComponentSwitchesItsCameraToDepth) {
    auto* cam = m_Roots[2]->GetComponent<engine::Camera>();
    EXPECT_EQ(cam->depthTextureMode, engine::DepthTextureMode::Depth);
    // With no layers to skip, every bit of the mask is set.
    EXPECT_EQ(cam->depthTextureCullingMask, ~0u);
    auto* far = m_Roots[3]->GetComponent<engine::Camera>();
    EXPECT_EQ(far->depthTextureMode, engine::DepthTextureMode::Depth);
    // This local hides the fixture's member of the same name: it is the layer's bit, and its
    // complement is a mask with all other layers.
    const unsigned background = engine::layers::Mask(engine::layers::NameToLayer("Background"));
    EXPECT_EQ(far->depthTextureCullingMask, ~background) << "the far scenery is left out of its texture";
}

namespace {

// The shipped layout: the point of view turns on its own, and the scenery (an earth of radius 100
// with two clouds in a layer around it) is laid out under the aircraft, 150 below it.
class SceneryTest : public SpaceTest {
protected:
    // Earth and clouds share the scenery's origin, so a cloud's local position is also its offset
    // from the earth's centre. The BackgroundCamera is a sibling of the scenery and reaches it
    // through m_Scenery.
    void SetUp() override {
        SpaceTest::SetUp();
        StartScene(json::parse(R"([ {
          "name": "Background",
          "children": [
            { "name": "BackgroundCamera", "components": [ { "type": "BackgroundCamera", "_earth": { "ref": "earth" },
                "_clouds": { "ref": "clouds" }, "m_Scenery": { "ref": "scenery" } } ] },
            { "name": "Scenery", "id": "scenery", "position": [0, -150, 0], "children": [
              { "name": "Earth", "id": "earth" },
              { "name": "Clouds", "id": "clouds",
                "components": [ { "type": "CloudLayer", "m_MinRadius": 110, "m_MaxRadius": 120 } ],
                "children": [ { "name": "Cloud0", "scale": [2, 2, 2] }, { "name": "Cloud1", "scale": [3, 3, 3] } ] } ] } ]
        } ])"));
        background = scene().Find("BackgroundCamera")->GetComponent<BackgroundCamera>();
        scenery = &scene().Find("Scenery")->transform();
        earth = &scene().Find("Earth")->transform();
    }
    PlayerCombatAircraft* Flying(Vector3 heading) {
        auto* p = Spawn<PlayerCombatAircraft>("PlayerCombatAircraft");
        Steer(p, heading);
        p->ApplySpeed(20);
        p->ApplyMove(true);
        return p;
    }
    // Sets the facing and the command together, so the new heading applies at once. With Move
    // alone the aircraft would turn towards it over several steps.
    static void Steer(PlayerCombatAircraft* p, Vector3 heading) {
        p->transform().SetForward(heading);
        p->Move({heading.x, heading.z});
    }
    // Where the point of the earth now on top of it, straight under the aircraft, goes in one frame.
    Vector3 GroundBeneathMoves() {
        // The point is pinned in the earth's own coordinates, so it travels with the surface as
        // the earth turns. Subtracting the scenery's position before and after removes the
        // distance flown, leaving only the turning.
        Vector3 top = earth->position() + Vector3(0, 100, 0);
        Vector3 local = earth->InverseTransformPoint(top);
        Vector3 before = earth->TransformPoint(local) - scenery->position();
        Frames(1);
        return earth->TransformPoint(local) - scenery->position() - before;
    }
    BackgroundCamera* background = nullptr;
    engine::Transform* scenery = nullptr;
    engine::Transform* earth = nullptr;
};

} // namespace

TEST_F(SceneryTest, TheSceneryStaysUnderTheAircraftWhereverItFlies) {
    PlayerCombatAircraft* p = Flying(glm::normalize(Vector3(1, 0, 2)));
    background->Play(p);
    for (int second = 0; second < 60; ++second) {
        // Fifty steps of 0.02 s are one second, or 20 units of flight. The whole loop covers 1200
        // units, enough for a small lag per step to add up and show.
        Frames(50);
        Vector3 at = p->transform().position();
        ASSERT_GT(glm::length(at), 1.0f * second) << "the aircraft flies away from the start";
        EXPECT_NEAR(scenery->position().x, at.x, 1e-3);
        EXPECT_NEAR(scenery->position().z, at.z, 1e-3);
        EXPECT_NEAR(scenery->position().y, -150, 1e-3) << "at its authored height";
    }
}

TEST_F(SceneryTest, TheGroundBeneathPassesBackwardsWhateverTheHeadingAndTheTurnsBefore) {
    PlayerCombatAircraft* p = Flying({0, 0, 1});
    background->Play(p);
    const Vector3 headings[] = {{0, 0, 1}, {1, 0, 0}, {-1, 0, 0}, {0, 0, -1}, glm::normalize(Vector3(1, 0, -1))};
    // Each heading after a long flight on the one before: a quarter turn of the earth and more.
    for (Vector3 heading : headings) {
        Steer(p, heading);
        // 2500 frames of 0.04 degrees turn the earth by 100 degrees. An axis that turned along
        // with the earth would send the ground off sideways on the later headings.
        Frames(2500);
        Vector3 moved = GroundBeneathMoves();
        // Must stop the test here, because normalising a zero movement below would give NaN.
        ASSERT_GT(glm::length(moved), 1e-4) << "the ground moves";
        EXPECT_NEAR(glm::dot(glm::normalize(moved), -heading), 1, 1e-3) << heading.x << " " << heading.z;
        // 20 / 10 * 0.02 degrees of a radius of 100.
        EXPECT_NEAR(glm::length(moved), glm::radians(0.04f) * 100, 1e-3);
    }
}

TEST_F(SceneryTest, EveryBattleScattersTheCloudsAfreshAtTheirAuthoredSizes) {
    PlayerCombatAircraft* p = Flying({0, 0, 1});
    engine::Transform& cloud = scene().Find("Cloud1")->transform();
    Vector3 lastPlace(0);
    // Several rounds are needed to expose compounding: factors multiplied up from one battle to
    // the next would soon push the scale past 9.
    for (int battle = 0; battle < 8; ++battle) {
        background->Play(p);
        float scale = cloud.localScale().x;
        EXPECT_GE(scale, 3) << "battle " << battle;
        EXPECT_LE(scale, 9) << "one factor of 1 to 3 on the authored 3, never compounded";
        // The layer's radii run from the earth's centre, so with an earth of radius 100 the clouds
        // float 10 to 20 above the ground.
        float radius = glm::length(cloud.localPosition());
        EXPECT_GE(radius, 110 - 1e-3);
        EXPECT_LE(radius, 120 + 1e-3);
        // The first round passes by itself, since lastPlace starts at the centre and the cloud is
        // at least 110 away from it.
        EXPECT_GT(glm::distance(cloud.localPosition(), lastPlace), 1) << "a new place each battle";
        lastPlace = cloud.localPosition();
        Vector3 toEarth = glm::normalize(earth->position() - cloud.position());
        EXPECT_NEAR(glm::dot(cloud.forward(), toEarth), 1, 1e-4) << "lying flat over the earth";
        background->Stop();
        Frames(5);
    }
}
