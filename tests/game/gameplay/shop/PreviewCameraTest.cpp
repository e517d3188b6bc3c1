/*
 * Checks the geometry behind the 3D preview: the camera must put canvas pixels where they appear
 * on screen, the canvas must scale models evenly, and the sway must turn the model and bring it
 * back. Each test loads its own small scene and runs frames before it measures, since the
 * components do their work as frames pass.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/gameplay/shop/PreviewCamera.h"
#include "game/gameplay/shop/PreviewSway.h"
#include "support/UiFixture.h"

using namespace skyace;
using nlohmann::json;

namespace {
class PreviewCameraTest : public testing_support::UiTest {};
} // namespace

TEST_F(PreviewCameraTest, CanvasPixelsLandWhereTheyAreOnScreenAtAnyWindowSize) {
    auto objs = LoadObjects(json::array({{{"name", "PreviewCamera"},
                                          {"components", {{{"type", "Camera"}}, {{"type", "PreviewCamera"}, {"distance", 3}}}}}}));
    auto* camera = objs[0]->GetComponent<engine::Camera>();
    for (engine::Vector2 screen : {engine::Vector2(1080, 1920), engine::Vector2(540, 960), engine::Vector2(1920, 1080)}) {
        SCOPED_TRACE(screen.x);
        SetScreen(screen.x, screen.y);
        // The camera needs a frame after the resize to fit itself to the new window before points
        // are projected.
        Frames(1);
        // Centre, both corners and one uneven point. At 1080 by 1920 the last is (270, 1440),
        // which must land at (0.25, 0.75); unequal fractions would reveal swapped or flipped axes.
        const std::pair<engine::Vector3, engine::Vector2> cases[] = {
            {{screen.x / 2, screen.y / 2, 0}, {0.5f, 0.5f}}, {{0, 0, 0}, {0, 0}}, {{screen.x, screen.y, 0}, {1, 1}},
            {{screen.x * 0.25f, screen.y * 0.75f, 0}, {0.25f, 0.75f}}};
        for (auto [world, viewport] : cases) {
            engine::Vector3 v = camera->WorldToViewportPoint(world);
            EXPECT_NEAR(v.x, viewport.x, 1e-3f);
            EXPECT_NEAR(v.y, viewport.y, 1e-3f);
            // The canvas plane must also lie between the clip planes, or a correctly placed model
            // would still not be drawn.
            EXPECT_GT(v.z, camera->nearClipPlane);
            EXPECT_LT(v.z, camera->farClipPlane);
        }
    }
}

TEST_F(PreviewCameraTest, TheCanvasScalesModelsInItUniformly) {
    SetScreen(540, 960);
    auto objs = LoadObjects(testing_support::UiRoot(json::array()));
    Frames(1);
    // Depth has to shrink along with width and height, or a 3D model under the canvas would be
    // distorted.
    engine::Vector3 s = objs[0]->transform().lossyScale();
    EXPECT_FLOAT_EQ(s.x, 0.5f);
    EXPECT_FLOAT_EQ(s.y, 0.5f);
    EXPECT_FLOAT_EQ(s.z, 0.5f);
}

TEST_F(PreviewCameraTest, TheAircraftSwaysAboutItsUpAxisAndReturnsEachPeriod) {
    auto objs = LoadObjects(json::array({{{"name", "Main"},
                                          {"rotation", {24, 145, 0}},
                                          {"components", {{{"type", "PreviewSway"}, {"amplitude", 20}, {"period", 2}}}}}}));
    engine::Transform& t = objs[0]->transform();
    // Taken before any frame has run. The starting rotation is tilted, so the model's own up
    // differs from the world's and a turn about the wrong axis would show.
    const engine::Vector3 up = t.up();
    const engine::Vector3 forward = t.forward();
    Frames(25); // a quarter period: the full swing to one side
    EXPECT_NEAR(glm::length(t.up() - up), 0.0f, 1e-4f) << "turns about its own up";
    // Rounding can push the dot product of two unit vectors just past 1, where acos gives no
    // number; the clamp prevents that. The expected angle is the full amplitude of 20 degrees.
    EXPECT_NEAR(glm::degrees(std::acos(glm::clamp(glm::dot(t.forward(), forward), -1.0f, 1.0f))), 20.0f, 0.5f);
    Frames(75); // the rest of the period
    EXPECT_NEAR(glm::length(t.forward() - forward), 0.0f, 1e-3f);
}
