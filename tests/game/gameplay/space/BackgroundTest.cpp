#include <gtest/gtest.h>

#include "engine/render/Camera.h"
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
        }, { "name": "Camera", "components": [ { "type": "Camera" }, { "type": "DepthTexture" } ] } ])"));
        background = m_Roots[1]->GetComponent<BackgroundCamera>();
    }
    // The player's aircraft at speed 20, heading along `heading`.
    PlayerCombatAircraft* Flying(Vector3 heading, bool moving = true) {
        auto* p = Spawn<PlayerCombatAircraft>("PlayerCombatAircraft");
        p->transform().SetForward(heading);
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
    for (Case c : {Case{{0, 0, 1}, {-1, 0, 0}}, Case{{1, 0, 0}, {0, 0, -1}}}) {
        Restart(); // a new engine with the background scene again
        background->Play(Flying(c.heading));
        Frames(10);
        EXPECT_NEAR(glm::distance(background->Axis(), c.axis), 0, 1e-5);
        // 20 / 10 * 0.02 = 0.04 degrees a frame.
        engine::Quaternion expected = glm::angleAxis(glm::radians(0.4f), c.axis);
        engine::Quaternion got = background->transform().rotation();
        EXPECT_NEAR(std::abs(glm::dot(expected, got)), 1, 1e-7) << c.heading.x;
        EXPECT_NEAR(glm::degrees(glm::angle(got)), 0.4f, 2e-3);
    }
}

TEST_F(BackgroundTest, ItStandsStillWhileTheFlightIsOffAndAfterStop) {
    PlayerCombatAircraft* p = Flying({0, 0, 1}, false);
    background->Play(p);
    Frames(10);
    EXPECT_EQ(background->transform().rotation(), engine::Quaternion(1, 0, 0, 0));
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
    EXPECT_GE(first, 2);
    EXPECT_LE(first, 6);
    Vector3 toEarth = glm::normalize(Vector3(0, -100, 0) - cloud.position());
    EXPECT_NEAR(glm::dot(cloud.forward(), toEarth), 1, 1e-5);
    background->Play(p); // a second level: the factors multiply up
    EXPECT_GE(cloud.localScale().x, first);
}

TEST_F(BackgroundTest, TheDepthTextureComponentSwitchesItsCameraToDepth) {
    auto* cam = m_Roots[2]->GetComponent<engine::Camera>();
    EXPECT_EQ(cam->depthTextureMode, engine::DepthTextureMode::Depth);
}
