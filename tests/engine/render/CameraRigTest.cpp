#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/CameraRig.h"
#include "engine/scene/AutoDestroy.h"
#include "support/EngineFixture.h"

using namespace engine;
using testing_support::EngineTest;

namespace {
class CameraRigTest : public EngineTest {};
} // namespace

TEST_F(CameraRigTest, TheRigHoldsItsOffsetAndAimsAheadSoTheTargetSitsLowInTheFrame) {
    auto objs = LoadObjects({{{"name", "Craft"}, {"position", {10, 0, 5}}},
                             {{"name", "Rig"},
                              {"components",
                               {{{"type", "Camera"}},
                                {{"type", "CameraRig"}, {"height", 40}, {"distance", 20}, {"lookAhead", 10},
                                 {"aimOffset", 5}, {"smoothTime", 0}}}}}});
    GameObject* craft = objs[0];
    auto* rig = objs[1]->GetComponent<CameraRig>();
    auto* cam = objs[1]->GetComponent<Camera>();
    rig->Follow(&craft->transform());
    // Heading +z: aim 15 ahead of the craft, eye 20 back from the aim and 40 up.
    EXPECT_NEAR(glm::distance(rig->aimPoint(), Vector3(10, 0, 20)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(objs[1]->transform().position(), Vector3(10, 40, 0)), 0.0f, 1e-4f);
    Vector3 vp = cam->WorldToViewportPoint(craft->transform().position());
    EXPECT_NEAR(vp.x, 0.5f, 1e-3f);
    EXPECT_LT(vp.y, 0.45f); // low in the frame
    EXPECT_GT(vp.y, 0.0f);  // but in it

    // Turned to +x and moved: the view keeps facing +z and leads along the new heading.
    craft->transform().SetForward({1, 0, 0});
    craft->transform().SetPosition({0, 0, 0});
    rig->ManualUpdate(0.02f);
    EXPECT_NEAR(glm::distance(rig->aimPoint(), Vector3(10, 0, 5)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(objs[1]->transform().forward(), glm::normalize(Vector3(0, -40, 20))), 0.0f, 1e-4f);
}

TEST_F(CameraRigTest, AnEffectRemovesItselfAfterItsLifetime) {
    auto* fx = LoadObjects({{"name", "Flash"}, {"components", {{{"type", "AutoDestroy"}, {"lifetime", 0.1}}}}})[0];
    Ref<GameObject> ref(fx);
    Frames(4); // 0.08 s
    EXPECT_TRUE(ref);
    Frames(2);
    EXPECT_FALSE(ref);
}
