/*
 * Checks the camera rig by where the followed craft appears in the picture, not by the rig's inner
 * values. Build loads a craft and a rig with a camera from JSON, and Seen projects the craft into
 * viewport coordinates, where 0.5 is the middle. Each rig test calls Follow first and then
 * advances the rig by hand with ManualUpdate in steps of 0.02 s. Between them they cover
 * look-ahead, its limit, smoothing after a turn, and shaking. The last test is about an object
 * that destroys itself after its lifetime.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/CameraRig.h"
#include "engine/scene/AutoDestroy.h"
#include "support/EngineFixture.h"

using namespace engine;
using nlohmann::json;
using testing_support::EngineTest;

namespace {
// A portrait screen, the rig's camera and a craft at (10, 0, 5).
class CameraRigTest : public EngineTest {
protected:
    void Build(json rig) {
        Camera::ScreenSize() = {540, 960};
        // Filled in here so that the callers pass only the settings they care about.
        rig["type"] = "CameraRig";
        auto objs = LoadObjects({{{"name", "Craft"}, {"position", {10, 0, 5}}},
                                 {{"name", "Rig"}, {"components", {{{"type", "Camera"}, {"fieldOfView", 60}}, rig}}}});
        craft = objs[0];
        // The json parameter hides the field of the same name, hence this->.
        this->rig = objs[1]->GetComponent<CameraRig>();
        cam = objs[1]->GetComponent<Camera>();
    }
    Vector3 Seen() const { return cam->WorldToViewportPoint(craft->transform().position()); }
    GameObject* craft = nullptr;
    CameraRig* rig = nullptr;
    Camera* cam = nullptr;
};
} // namespace

TEST_F(CameraRigTest, TheCraftSitsOffTheMiddleAgainstItsHeadingSoWhatLiesAheadIsInView) {
    Build(json{{"height", 60}, {"distance", 30}, {"lookAhead", {0.13, 0.12}}, {"smoothTime", 0}});
    struct Case {
        Vector3 heading;
        Vector2 seen;
    };
    // Expected places are 0.5 minus the look-ahead along the heading: 0.5 - 0.12 = 0.38 flying up
    // the screen, and 0.5 - 0.13 = 0.37 flying right.
    const Case cases[] = {
        {{0, 0, 1}, {0.5f, 0.38f}},  // flying up the screen: low in the picture
        {{0, 0, -1}, {0.5f, 0.62f}}, // down the screen: high
        {{1, 0, 0}, {0.37f, 0.5f}},  // right: left of the middle
        {{-1, 0, 0}, {0.63f, 0.5f}}, // left: right of the middle
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.heading.x << "," << c.heading.z);
        craft->transform().SetForward(c.heading);
        rig->Follow(&craft->transform());
        craft->transform().SetPosition({-40, 0, 70}); // moved: the rig keeps up in one step
        rig->ManualUpdate(0.02f);
        Vector3 v = Seen();
        EXPECT_NEAR(v.x, c.seen.x, 1e-3f);
        EXPECT_NEAR(v.y, c.seen.y, 1e-3f);
        // Always the same height above it, and the view never turns away from world +z.
        EXPECT_NEAR(rig->transform().position().y - craft->transform().position().y, 60.0f, 1e-3f);
        Vector3 f = rig->transform().forward();
        EXPECT_NEAR(f.x, 0.0f, 1e-4f);
        // The slope of the view follows from the settings: 60 down over 30 forward is -2, whatever
        // the heading.
        EXPECT_NEAR(f.y / f.z, -2.0f, 1e-3f);
    }
}

TEST_F(CameraRigTest, HoweverFarItLooksAheadTheCraftStaysInTheMiddleThird) {
    Build(json{{"lookAhead", {0.45, 0.45}}, {"keepInView", 0.3333}, {"smoothTime", 0}});
    rig->Follow(&craft->transform());
    for (Vector3 heading : {Vector3(1, 0, 1), Vector3(-1, 0, 1), Vector3(1, 0, -1), Vector3(-1, 0, -1)}) {
        craft->transform().SetForward(heading);
        rig->ManualUpdate(0.02f);
        Vector3 v = Seen();
        // On a diagonal each axis of the unit heading is 0.7071, so 0.45 would ask for about 0.318
        // from the middle. The limit allows 0.5 - 0.3333 = 0.1667, and both axes have to stop
        // there.
        EXPECT_NEAR(std::abs(v.x - 0.5f), 0.5f - 0.3333f, 1e-3f);
        EXPECT_NEAR(std::abs(v.y - 0.5f), 0.5f - 0.3333f, 1e-3f);
    }
}

TEST_F(CameraRigTest, AfterAReversalTheCraftSwingsThroughTheMiddleNotOutOfThePicture) {
    Build(json{{"lookAhead", {0.13, 0.12}}, {"smoothTime", 0.45}});
    craft->transform().SetForward({0, 0, 1});
    rig->Follow(&craft->transform());
    // No update has run yet, so Follow itself must put the camera in its final place despite the
    // smoothing time.
    EXPECT_NEAR(Seen().y, 0.38f, 1e-3f);
    craft->transform().SetForward({0, 0, -1});
    // Both start at the far end of the range, so the first sample replaces them.
    float least = 1, most = 0;
    for (int i = 0; i < 150; ++i) { // 3 s
        rig->ManualUpdate(0.02f);
        Vector3 v = Seen();
        least = std::min(least, v.y);
        most = std::max(most, v.y);
        // This is the 23rd update, 0.46 s after the turn.
        if (i == 22) { // about half way after 0.45 s
            EXPECT_GT(v.y, 0.45f);
            EXPECT_LT(v.y, 0.6f);
        }
        EXPECT_NEAR(v.x, 0.5f, 1e-3f);
    }
    // The first update must already move the craft towards the middle, with no dip below where it
    // started.
    EXPECT_GT(least, 0.38f);
    // The highest point reached is also the new resting place, so the swing arrives within 3 s and
    // does not overshoot.
    EXPECT_NEAR(most, 0.62f, 1e-3f);
}

TEST_F(CameraRigTest, AShakeJoltsTheViewBrieflyAndAWeakerOneDoesNotCutItShort) {
    Build(json{{"smoothTime", 0}, {"shakeDecay", 2.0}});
    rig->Follow(&craft->transform());
    // Taken after Follow and before the shake. With a still craft and no smoothing, this is the
    // pose the rig has to return to.
    const Vector3 rest = rig->transform().position();
    const Quaternion restRotation = rig->transform().rotation();
    rig->Shake(1);
    rig->Shake(0.3f);
    // The stronger shake stands: 0.3 neither replaces 1 nor adds to it.
    EXPECT_FLOAT_EQ(rig->shakeStrength(), 1.0f);
    float largest = 0;
    for (int i = 0; i < 10; ++i) {
        rig->ManualUpdate(0.02f);
        largest = std::max(largest, glm::distance(rig->transform().position(), rest));
    }
    EXPECT_GT(largest, 0.3f);
    EXPECT_LT(largest, 2.0f); // a jolt, not a jump
    for (int i = 0; i < 40; ++i) rig->ManualUpdate(0.02f); // 1 s in all
    EXPECT_FLOAT_EQ(rig->shakeStrength(), 0.0f);
    EXPECT_NEAR(glm::distance(rig->transform().position(), rest), 0.0f, 1e-4f);
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // dropped.
    EXPECT_NEAR(std::abs(glm::dot(rig->transform().rotation(), restRotation)), 1.0f, 1e-5f);
}

TEST_F(CameraRigTest, AnEffectRemovesItselfAfterItsLifetime) {
    auto* fx = LoadObjects({{"name", "Flash"}, {"components", {{{"type", "AutoDestroy"}, {"lifetime", 0.1}}}}})[0];
    // The Ref turns false once the object is destroyed, which the raw pointer could not show.
    Ref<GameObject> ref(fx);
    Frames(4); // 0.08 s
    EXPECT_TRUE(ref);
    // Brings the total to 0.12 s, past the lifetime of 0.1 s.
    Frames(2);
    EXPECT_FALSE(ref);
}
