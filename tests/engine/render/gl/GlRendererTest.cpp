/*
 * Renders small scenes through the OpenGL backend and judges them by the pixels read back and by
 * the renderer's counters. A test describes objects as JSON and loads them, then calls Frame,
 * which runs the engine and draws, or Redraw, which draws again without running it, so a UI list
 * filled by hand survives. Several tests draw one scene twice, with a shortcut on and off, and
 * compare the bytes. AtFraction counts y from the top, while UI rectangles count it from the
 * bottom. The counters describe the latest draw, so they are read before the next one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkyOccluder.h"
#include "engine/render/gl/GlSkyPass.h"
#include "engine/render/gl/GlParticlePass.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/scene/Layers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiResources.h"
#include "support/GlFixture.h"
#include "support/UiFixture.h"

using namespace engine;
using testing_support::IsBlue;
using testing_support::IsGreen;
using testing_support::IsRed;
using testing_support::Rgb;
using json = nlohmann::json;

namespace {

// fields go into the Camera component, over a solid black clear, while position belongs to the
// object. The camera looks along +z, so from the default place things at z = 0 are five units
// ahead. At distance d half the view is 0.5774 * d tall, and 9/16 of that wide in the default
// window.
json CameraObject(json fields = json::object(), json position = {0, 0, -5}) {
    json c = {{"type", "Camera"}, {"clearFlags", 1}, {"backgroundColor", {0, 0, 0, 1}}};
    c.update(fields);
    return {{"name", "Camera"}, {"position", position}, {"components", {c}}};
}

// A unit box with one material. Tests reach into components[0] of the result to change its shape
// or make it unlit, so the MeshRenderer must stay the first component.
json BoxObject(json color, json position = {0, 0, 0}, int layer = 0, json scale = {1, 1, 1}) {
    return {{"name", "Box"},
            {"position", position},
            {"scale", scale},
            {"layer", layer},
            {"components",
             {{{"type", "MeshRenderer"}, {"primitives", {{{"shape", 0}}}}, {"materials", {{{"color", color}}}}}}}};
}

// Runs from 0 to 765, so a limit of 600 asks for an average of 200 per channel.
int Brightness(Rgb c) { return c.r + c.g + c.b; }

} // namespace

class GlRendererTest : public testing_support::GlTest {};

TEST_F(GlRendererTest, ABoxInFrontOfTheCameraShowsItsColourAtTheCentre) {
    LoadObjects({CameraObject(), BoxObject({1, 0, 0, 1})});
    Frame();
    EXPECT_TRUE(IsRed(AtFraction(0.5f, 0.5f)));
    // The box is one unit tall in a view about 5.8 units tall at its distance, so the corner shows
    // background alone.
    Rgb corner = At(0, 0);
    EXPECT_LT(Brightness(corner), 10) << "the camera's solid black background around the box";
}

TEST_F(GlRendererTest, EachCameraSeesOnlyTheLayersInItsCullingMask) {
    struct Case {
        // The box should show exactly when the mask has the bit of its layer. The layer 9 case
        // also has bit 0 set, so a mask with several bits is covered as well.
        int layer;
        unsigned mask;
        bool visible;
    } cases[] = {
        {0, ~0u, true},
        {layers::UI, ~0u, true},
        {layers::UI, ~layers::Mask(layers::UI), false},
        {layers::UI, layers::Mask(layers::UI), true},
        {0, layers::Mask(layers::UI), false},
        {9, layers::Mask(9) | layers::Mask(0), true},
    };
    for (const Case& c : cases) {
        Restart();
        // The old backend is destroyed before its successor is built. A plain assignment would
        // construct the new one while the old was still alive.
        backend.reset();
        backend = std::make_unique<SdlBackend>(Window());
        // The cast turns the full mask ~0u into -1 in the JSON; its bits stay the same.
        LoadObjects({CameraObject({{"cullingMask", static_cast<int>(c.mask)}}), BoxObject({1, 0, 0, 1}, {0, 0, 0}, c.layer)});
        Frame();
        EXPECT_EQ(IsRed(AtFraction(0.5f, 0.5f)), c.visible) << "layer " << c.layer << " mask " << std::hex << c.mask;
    }
}

TEST_F(GlRendererTest, CamerasDrawInDepthOrderEachInItsViewportRectangle) {
    // The left camera clears green around a red box; the right one, drawn later, clears blue.
    LoadObjects({CameraObject({{"depth", 1}, {"rectPosition", {0.5, 0}}, {"rectSize", {0.5, 1}},
                               {"backgroundColor", {0, 0, 1, 1}}, {"cullingMask", 0}}),
                 CameraObject({{"depth", 0}, {"rectPosition", {0, 0}}, {"rectSize", {0.5, 1}},
                               {"backgroundColor", {0, 1, 0, 1}}}),
                 BoxObject({1, 0, 0, 1})});
    // The right camera is listed first but has the higher depth, so depth and not load order
    // decides who draws last. Its mask of 0 leaves just its clear, and the green and red on the
    // left show that this clear stays inside its own rectangle.
    Frame();
    EXPECT_TRUE(IsGreen(AtFraction(0.05f, 0.05f)));
    EXPECT_TRUE(IsRed(AtFraction(0.25f, 0.5f))) << "the box at the centre of the left viewport";
    EXPECT_TRUE(IsBlue(AtFraction(0.75f, 0.5f)));
    EXPECT_TRUE(IsBlue(AtFraction(0.95f, 0.95f)));
}

TEST_F(GlRendererTest, WhatNoCameraCoversIsBlackNotTheLastFrame) {
    auto objects = LoadObjects({CameraObject({{"depth", 0}, {"backgroundColor", {0, 0, 1, 1}}}),
                                CameraObject({{"depth", 1}, {"rectSize", {0.5, 1}}, {"backgroundColor", {0, 1, 0, 1}}})});
    Frame();
    EXPECT_TRUE(IsBlue(AtFraction(0.75f, 0.5f)));
    // While the full camera was active the right half was blue. With it gone no camera covers that
    // half, so blue there would be left over from the previous frame.
    objects[0]->SetActive(false);
    Frame();
    EXPECT_TRUE(IsGreen(AtFraction(0.25f, 0.5f)));
    EXPECT_LT(Brightness(AtFraction(0.75f, 0.5f)), 10) << "the right half is cleared once the full camera is gone";
}

TEST_F(GlRendererTest, ALaterCameraClearingDepthDrawsOverAnEarlierOne) {
    // Mask 1 shows the first camera layer 0 alone, the big red box. The second camera keeps the
    // colours and clears depth only; without that clear, the green box at z = 3 would fail the
    // depth test against the red one, whose front face is at z = -2.
    LoadObjects({CameraObject({{"depth", 0}, {"cullingMask", 1}}),
                 CameraObject({{"depth", 2}, {"clearFlags", 2}, {"cullingMask", static_cast<int>(layers::Mask(layers::UI))}}),
                 BoxObject({1, 0, 0, 1}, {0, 0, 0}, 0, {4, 4, 4}), BoxObject({0, 1, 0, 1}, {0, 0, 3}, layers::UI)});
    Frame();
    EXPECT_TRUE(IsGreen(AtFraction(0.5f, 0.5f))) << "the UI-layer box behind the big one still shows over it";
    // The green box is about 0.12 of the view tall, so a point 0.2 above the centre is clear of it
    // and shows what the first camera drew.
    EXPECT_TRUE(IsRed(AtFraction(0.5f, 0.3f)));
}

TEST_F(GlRendererTest, LitFacesTurnTowardTheLightAndAwayFromTheCamera) {
    // A white ball lit along the view: bright at the centre; lit from behind: only the ambient shows.
    auto scene = [&](float lightYaw) {
        Restart();
        backend.reset();
        backend = std::make_unique<SdlBackend>(Window());
        LoadObjects({CameraObject(),
                     {{"name", "Sun"}, {"rotation", {0, lightYaw, 0}}, {"components", {{{"type", "Light"}}}}},
                     {{"name", "Ball"},
                      {"scale", {3, 3, 3}},
                      {"components",
                       {{{"type", "MeshRenderer"}, {"primitives", {{{"shape", 1}, {"segments", 32}}}},
                         {"materials", {{{"color", {1, 1, 1, 1}}, {"smoothness", 0}}}}}}}}});
        Frame();
        return Brightness(AtFraction(0.5f, 0.5f));
    };
    // At yaw 0 the light shines along the camera's view and strikes the side the camera sees; at
    // 180 it strikes the far side. The gap of 200 makes sure that the light's direction, and not
    // just a bright ambient, decides the result.
    int front = scene(0), back = scene(180);
    EXPECT_GT(front, 600);
    EXPECT_LT(back, 450);
    EXPECT_GT(front, back + 200);
}

TEST_F(GlRendererTest, CopiesOfOneShapeShareAMeshAndOneDrawWithTheirOwnColours) {
    json objects = json::array({CameraObject(json::object(), {0, 0, -30})});
    for (int i = 0; i < 200; ++i) {
        // i % 20 and the integer division i / 20 lay out 20 columns and 10 rows, with x from -9.5
        // to 9.5 and y from -4.5 to 4.5. Thirty units away half the view is about 9.7 wide, so the
        // outermost boxes still fit and none can be dropped for being off screen.
        float x = static_cast<float>(i % 20) - 9.5f, y = static_cast<float>(i / 20) - 4.5f;
        objects.push_back(BoxObject(i == 0 ? json{1, 0, 0, 1} : json{0, 1, 0, 1}, {x, y, 0}, 0, {0.3, 0.3, 0.3}));
    }
    LoadObjects(objects);
    Frame();
    const auto& stats = backend->renderer().stats();
    // One mesh serves the 200 boxes although their colours differ, so a colour must not be part of
    // what tells meshes apart. The single draw call also shows that the camera's clear is not
    // counted.
    EXPECT_EQ(backend->renderer().CachedMeshCount(), 1u);
    EXPECT_EQ(stats.meshInstances, 200);
    EXPECT_EQ(stats.drawCalls, 1);
}

TEST_F(GlRendererTest, InstancesKeepTheirOwnMaterialColours) {
    LoadObjects({CameraObject(), BoxObject({1, 0, 0, 1}, {-1, 0, 0}, 0, {0.8, 0.8, 0.8}),
                 BoxObject({0, 1, 0, 1}, {1, 0, 0}, 0, {0.8, 0.8, 0.8})});
    Frame();
    // Sharing a draw must not mean sharing a material: the red and the green below come out of
    // this one call.
    EXPECT_EQ(backend->renderer().stats().drawCalls, 1);
    // One unit aside at five units ahead, 60° tall view, 9:16: about 0.31 of the width from the centre.
    EXPECT_TRUE(IsRed(AtFraction(0.5f - 0.31f, 0.5f)));
    EXPECT_TRUE(IsGreen(AtFraction(0.5f + 0.31f, 0.5f)));
}

TEST_F(GlRendererTest, NearAndFarCopiesOfSeveralShapesAllShowWithOneDrawPerShape) {
    // Boxes and balls at mixed distances before a far wall made of the box shape: drawing near to far
    // must keep every copy and still draw each shape's copies together.
    struct Piece {
        int shape;
        float x, z;
    };
    const Piece pieces[] = {{0, -2.4f, 2}, {1, -1.2f, -2}, {0, 0, 0}, {1, 1.2f, 3}, {0, 2.4f, -1}};
    json objects = json::array({CameraObject(json::object(), {0, 0, -10})});
    json wall = BoxObject({0, 0, 1, 1}, {0, 0, 10}, 0, {40, 40, 1});
    // Unlit materials show their plain colour, so the checks do not depend on how light falls on
    // boxes and balls.
    wall["components"][0]["materials"][0]["unlit"] = true;
    objects.push_back(wall);
    for (const Piece& p : pieces) {
        json o = BoxObject(p.shape == 0 ? json{1, 0, 0, 1} : json{0, 1, 0, 1}, {p.x, 0, p.z}, 0, {0.7, 0.7, 0.7});
        o["components"][0]["primitives"][0]["shape"] = p.shape;
        o["components"][0]["materials"][0]["unlit"] = true;
        objects.push_back(o);
    }
    LoadObjects(objects);
    Frame();
    // The wall is a box too, so the farthest object and the red pieces share one draw, and the
    // balls take the second. The six instances are the wall and the five pieces.
    EXPECT_EQ(backend->renderer().stats().drawCalls, 2);
    EXPECT_EQ(backend->renderer().stats().meshInstances, 6);
    const float halfWidthPerDistance = 0.5774f * 9.0f / 16.0f; // tan 30° times the window's aspect
    for (const Piece& p : pieces) {
        // Turns a piece's x into a fraction of the window width. For the piece at x = 2.4, z = -1
        // the distance is 9 and half the view is 9 * 0.3248 = 2.92 wide, so it lies at 0.5 + 2.4 /
        // 2.92 / 2 = 0.91.
        float fx = 0.5f + p.x / ((10 + p.z) * halfWidthPerDistance) / 2;
        Rgb c = AtFraction(fx, 0.5f);
        EXPECT_TRUE(p.shape == 0 ? IsRed(c) : IsGreen(c)) << "the piece at x " << p.x << ", z " << p.z;
    }
    EXPECT_TRUE(IsBlue(AtFraction(0.5f, 0.3f))) << "the wall behind them";
}

TEST_F(GlRendererTest, ARendererWhosePrimitivesChangeDrawsItsNewShape) {
    auto objects = LoadObjects({CameraObject(), BoxObject({1, 0, 0, 1})});
    Frame();
    ASSERT_TRUE(IsRed(AtFraction(0.5f, 0.5f)));
    auto* renderer = objects[1]->GetComponent<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    // The fields are written directly, with no call that announces the change, so the renderer has
    // to notice it by itself at the next frame.
    renderer->primitives[0].position = {1.2f, 0, 0};
    renderer->primitives[0].scale = {0.4f, 0.4f, 0.4f};
    Frame();
    EXPECT_LT(Brightness(AtFraction(0.5f, 0.5f)), 10) << "the box has left the centre";
    EXPECT_TRUE(IsRed(AtFraction(0.5f + 1.2f / (5 * 0.5774f * 9 / 16) / 2, 0.5f))) << "and is drawn where it went";
    // The moved and shrunk primitive counts as a second shape, and the mesh of the first one is
    // still in the cache.
    EXPECT_EQ(backend->renderer().CachedMeshCount(), 2u);
    renderer->primitives.clear();
    Frame();
    EXPECT_EQ(backend->renderer().stats().drawCalls, 0) << "no primitives, nothing drawn";
}

TEST_F(GlRendererTest, NestedPiecesSitWhereTheirOwnParentsPutThem) {
    // Renderers come in hierarchy order: a child, its own child, then the child's sibling. Each must
    // be placed by its own parent, not by the one placed just before it.
    auto piece = [](const char* name, json color, json position, json children = json::array()) {
        json o = BoxObject(color, position);
        o["name"] = name;
        o["components"][0]["materials"][0]["unlit"] = true;
        o["children"] = children;
        return o;
    };
    // The parent halves everything: each box is half a unit across in the world.
    json grandchild = piece("Grandchild", {0, 1, 0, 1}, {0, 1.5, 0});    // world (-0.5, 0.75)
    // The child is both drawn and a parent, so its transform is needed after the grandchild has
    // been placed. If the sibling were placed from the grandchild's transform instead of the
    // parent's, it would land at (0.5, 0.75) and not at (1, 0).
    json child = piece("Child", {1, 0, 0, 1}, {-1, 0, 0}, {grandchild}); // world (-0.5, 0)
    json sibling = piece("Sibling", {0, 0, 1, 1}, {2, 0, 0});           // world (1, 0)
    json parent = {{"name", "Parent"}, {"scale", {0.5, 0.5, 0.5}}, {"children", {child, sibling}}};
    LoadObjects({CameraObject(), parent});
    Frame();
    const float perUnit = 1 / (5 * 0.5774f * 9 / 16) / 2; // screen width fraction per unit aside at 5 ahead
    const float perUnitUp = 1 / (5 * 0.5774f) / 2;
    EXPECT_TRUE(IsRed(AtFraction(0.5f - 0.5f * perUnit, 0.5f)));
    // The grandchild is above the centre, which means a smaller y here: 0.75 units up come to 0.13
    // of the height, so the row is 0.37.
    EXPECT_TRUE(IsGreen(AtFraction(0.5f - 0.5f * perUnit, 0.5f - 0.75f * perUnitUp)));
    EXPECT_TRUE(IsBlue(AtFraction(0.5f + 1.0f * perUnit, 0.5f)));
}

TEST_F(GlRendererTest, ParticlesOfEverySystemDrawInOneCall) {
    json objects = json::array({CameraObject()});
    for (int i = 0; i < 3; ++i)
        objects.push_back({{"name", "Sparks"},
                           {"position", {static_cast<float>(i) - 1.0f, 0, 0}},
                           {"components",
                            {{{"type", "ParticleSystem"}, {"rateOverTime", 0}, {"startSpeed", {0, 0}},
                              {"startSize", {2, 2}}, {"startLifetime", {5, 5}}, {"additive", true},
                              {"bursts", {{{"time", 0}, {"count", 20}}}}}}}});
    LoadObjects(objects);
    Frame();
    const auto& stats = backend->renderer().stats();
    // Three systems with a burst of 20 each. They sit at different places, so one call for the 60
    // requires particles from separate emitters to be gathered before drawing.
    EXPECT_EQ(stats.particles, 60);
    EXPECT_EQ(stats.drawCalls, 1);
    EXPECT_GT(Brightness(AtFraction(0.5f, 0.5f)), 600) << "white sparks glow over black";
}

TEST_F(GlRendererTest, AParticleIsARoundDiscFilledAllTheWayRound) {
    LoadObjects({CameraObject(),
                 {{"name", "Puff"},
                  {"components",
                   {{{"type", "ParticleSystem"}, {"rateOverTime", 0}, {"startSpeed", {0, 0}}, {"startSize", {3, 3}},
                     {"startLifetime", {5, 5}}, {"additive", true}, {"bursts", {{{"time", 0}, {"count", 1}}}}}}}}});
    Frame();
    // The lit pixels, counted in eight sectors around their centre: a round disc lights them alike.
    double cx = 0, cy = 0;
    // The first pass finds the centre as the mean of the lit pixels, and the second needs it
    // finished before it can measure angles. A disc with a piece missing would shift this centre
    // as well as thin out some sectors.
    int lit = 0;
    for (int y = 0; y < height(); ++y)
        for (int x = 0; x < width(); ++x)
            if (Brightness(At(x, y)) > 20) cx += x, cy += y, ++lit;
    ASSERT_GT(lit, 400) << "the puff is drawn large";
    cx /= lit, cy /= lit;
    int sectors[8] = {};
    for (int y = 0; y < height(); ++y)
        for (int x = 0; x < width(); ++x)
            if (Brightness(At(x, y)) > 20) {
                double a = std::atan2(y - cy, x - cx);
                // atan2 gives -Pi to Pi, so adding Pi and dividing by Pi / 4 gives 0 to 8. The
                // value 8 occurs just at the angle Pi itself, and & 7 folds it onto sector 0,
                // where it would otherwise index past the array.
                sectors[static_cast<int>(std::floor((a + math::Pi) / (math::Pi / 4))) & 7] += 1;
            }
    const auto [fewest, most] = std::minmax_element(std::begin(sectors), std::end(sectors));
    EXPECT_GT(*fewest, *most * 0.85) << "a part of the disc is missing";
    EXPECT_NEAR(cx, width() * 0.5, 1.5);
    EXPECT_NEAR(cy, height() * 0.5, 1.5);
}

TEST(VisibleDiscRadiusTest, ReachesWhereTheDiscFallsBelowHalfAColourStep) {
    // Half of one step in an 8-bit channel: anything weaker rounds to no change.
    const float unseen = 0.5f / 255.0f;
    float last = 0;
    for (float alpha : {0.004f, 0.02f, 0.1f, 0.5f, 1.0f}) {
        SCOPED_TRACE(alpha);
        const float r = engine::gl::VisibleDiscRadius(alpha);
        EXPECT_GT(r, last) << "a stronger disc shows further out";
        EXPECT_LT(r, 1.0f);
        // The radius solves alpha * (1 - r²)² = 0.5 / 255. For alpha 1 that is r = sqrt(1 -
        // sqrt(0.00196)) = 0.978, and for alpha 0.004 it is about 0.55. The alphas are listed in
        // rising order, which the comparison with last relies on.
        EXPECT_NEAR(alpha * (1 - r * r) * (1 - r * r), unseen, 1e-5f);
        last = r;
    }
    EXPECT_EQ(engine::gl::VisibleDiscRadius(2.0f), engine::gl::VisibleDiscRadius(1.0f)) << "opacity ends at 1";
    // At or below half a step not even the centre of the disc shows, so the answer is 0 and the
    // root of a negative number is not reached.
    for (float none : {-1.0f, 0.0f, unseen}) EXPECT_EQ(engine::gl::VisibleDiscRadius(none), 0.0f) << none;
}

TEST_F(GlRendererTest, AFaintParticleStillShowsOutToWhereItsGlowRoundsAway) {
    // A faint white glow two units across, five units in front of the camera: on the row through its
    // centre it lights every pixel its opacity (1 - r²)² gives at least half a colour step.
    LoadObjects({CameraObject(),
                 {{"name", "Glow"},
                  {"components",
                   {{{"type", "ParticleSystem"}, {"rateOverTime", 0}, {"startSpeed", {0, 0}}, {"startSize", {2, 2}},
                     {"startLifetime", {5, 5}}, {"additive", true}, {"startColor", {1, 1, 1, 0.1}},
                     {"bursts", {{{"time", 0}, {"count", 1}}}}}}}}});
    Frame();
    // 0.1 * 255 = 25.5 rounds to 26, so the real opacity is 26 / 255. Using 0.1 here would put the
    // expected edge slightly off.
    const float alpha = std::round(0.1f * 255) / 255; // as the colour reaches the GPU
    // The disc's opacity falls to half a step at r² = 1 - sqrt(0.5 / 26), which gives r = 0.928 of
    // the full radius.
    const float edge = std::sqrt(1 - std::sqrt(0.5f / 255 / alpha));
    // The particle's radius is one unit. Five units away half the view height is 5 * tan 30° =
    // 2.89 units, so the radius covers 0.346 of half the window's height. Pixels are taken as
    // square, so the same number holds along the row.
    const float radiusPixels = 1.0f / (5.0f * std::tan(30.0f * math::Deg2Rad)) * height() * 0.5f;
    const int y = height() / 2;
    int lit = 0;
    for (int x = 0; x < width(); ++x)
        if (Brightness(At(x, y)) > 0) ++lit;
    EXPECT_NEAR(lit, 2 * edge * radiusPixels, 3.0) << "lit across " << lit << " pixels";
}

TEST_F(GlRendererTest, AStretchedParticleDrawsAsAStreakAlongItsMotion) {
    // One white particle flying to the right, drawn as a third of a second of its motion.
    LoadObjects({CameraObject(),
                 {{"name", "Spark"},
                  {"rotation", {0, 90, 0}},
                  {"components",
                   {{{"type", "ParticleSystem"}, {"rateOverTime", 0}, {"startSpeed", {10, 10}}, {"shapeAngle", 0},
                     {"simulationSpace", 1}, {"startSize", {0.3, 0.3}}, {"startLifetime", {5, 5}},
                     {"stretch", 0.3}, {"bursts", {{{"time", 0}, {"count", 1}}}}}}}}});
    // The yaw of 90 turns the emitter's forward to the right of the screen, and the streak is 10 *
    // 0.3 = 3 units long. The two off-centre samples lie about equally far out, 0.65 units along
    // the motion and 0.69 across it, so only the direction explains why one is lit and the other
    // dark.
    Frame();
    EXPECT_GT(Brightness(AtFraction(0.5f, 0.5f)), 300) << "lit at its centre";
    EXPECT_GT(Brightness(AtFraction(0.7f, 0.5f)), 200) << "and far along its motion";
    EXPECT_LT(Brightness(AtFraction(0.5f, 0.38f)), 30) << "but not as far across it";
}

TEST_F(GlRendererTest, AnEmptySceneDrawsBlackAndNoCalls) {
    Frame();
    // With no camera there is nothing to ask for a clear, yet the window must still come out
    // black.
    EXPECT_EQ(backend->renderer().stats().drawCalls, 0);
    EXPECT_LT(Brightness(AtFraction(0.5f, 0.5f)), 5);
}

TEST_F(GlRendererTest, TheSkyFillsWhatTheSkyboxCameraLeavesEmpty) {
    LoadObjects({CameraObject({{"clearFlags", 0}}), BoxObject({1, 0, 0, 1})});
    Frame();
    EXPECT_TRUE(IsRed(AtFraction(0.5f, 0.5f)));
    // A point close to the top edge looks above the horizon and well clear of the box, so whatever
    // colour it has comes from the sky.
    Rgb sky = AtFraction(0.5f, 0.02f);
    EXPECT_GT(sky.b, sky.r) << "blue above";
    EXPECT_GT(sky.b, 100);
}

TEST_F(GlRendererTest, ADepthTextureCameraDrawsTheSameSceneAndHidesParticlesBehindGeometry) {
    auto sparks = [](float z) {
        return json{{"name", "Sparks"},
                    {"position", {0, 0, z}},
                    {"components",
                     {{{"type", "ParticleSystem"}, {"rateOverTime", 0}, {"startSpeed", {0, 0}}, {"startSize", {1, 1}},
                       {"startLifetime", {5, 5}}, {"additive", true}, {"startColor", {0, 0, 1, 1}},
                       {"bursts", {{{"time", 0}, {"count", 10}}}}}}}};
    };
    LoadObjects({CameraObject({{"depthTextureMode", 1}}), BoxObject({1, 0, 0, 1}, {0, 0, 0}, 0, {2, 2, 2}), sparks(3)});
    Frame();
    EXPECT_TRUE(IsRed(AtFraction(0.5f, 0.5f))) << "sparks behind the box stay hidden";
    // The ten particles are still counted as drawn: here it is the box's depth that hides them,
    // not an earlier decision to skip them.
    EXPECT_EQ(backend->renderer().stats().particles, 10);

    Restart();
    backend.reset();
    backend = std::make_unique<SdlBackend>(Window());
    // At z = -3 the sparks are between the camera at -5 and the box's front face at -1, so this
    // time the same depth must let them through.
    LoadObjects({CameraObject({{"depthTextureMode", 1}}), BoxObject({1, 0, 0, 1}, {0, 0, 0}, 0, {2, 2, 2}), sparks(-3)});
    Frame();
    Rgb c = AtFraction(0.5f, 0.5f);
    EXPECT_GT(c.b, 100) << "sparks in front of the box glow over it";
}

TEST_F(GlRendererTest, OnlyParticlesThatComeCloseToGeometryFadeIntoIt) {
    // A blue glow half a unit in front of a box's face fades into it, with the depth texture; the
    // same glow with the box far behind it draws as bright as with no depth texture at all.
    struct Case {
        const char* what;
        float boxZ;
        bool depthTexture, fades;
    } cases[] = {
        {"near the box, with the depth texture", 0, true, true},
        {"near the box, without it", 0, false, false},
        {"far in front of the box, with the depth texture", 40, true, false},
    };
    // The second case sets this reference and the third is compared with it, so the case without a
    // depth texture has to come before the far one. -1 marks it as not yet set.
    int plainBlue = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        backend.reset();
        backend = std::make_unique<SdlBackend>(Window());
        json camera = CameraObject({{"depthTextureMode", c.depthTexture ? 1 : 0}});
        json glow = {{"name", "Glow"},
                     {"position", {0, 0, -1.5}},
                     {"components",
                      {{{"type", "ParticleSystem"}, {"rateOverTime", 0}, {"startSpeed", {0, 0}}, {"startSize", {3, 3}},
                        {"startLifetime", {5, 5}}, {"additive", true}, {"startColor", {0, 0, 1, 1}},
                        {"bursts", {{{"time", 0}, {"count", 1}}}}}}}};
        LoadObjects({camera, BoxObject({1, 0, 0, 1}, {0, 0, c.boxZ}, 0, {2, 2, 2}), glow});
        Frame();
        const int blue = AtFraction(0.5f, 0.5f).b;
        // A particle is counted as soft just when there is geometry near enough to fade into;
        // having a depth texture is not enough by itself.
        EXPECT_EQ(backend->renderer().stats().softParticles, c.fades ? 1 : 0);
        if (!c.fades && plainBlue < 0) plainBlue = blue;
        if (c.fades) EXPECT_LT(blue, 160) << "the glow fades where the box is close behind it";
        else EXPECT_NEAR(blue, plainBlue, 2) << "nothing close behind: the glow is as bright as ever";
    }
    EXPECT_GT(plainBlue, 200);
}

TEST_F(GlRendererTest, EachCameraFadesItsParticlesIntoItsOwnGeometryFrameAfterFrame) {
    // Two cameras with depth textures side by side, far apart: the left one's glow sits just in
    // front of a box, the right one's has nothing close behind it. Frame after frame (the depth
    // textures are kept and taken in turn) each fades only into its own camera's geometry, and a
    // box moved away stops fading its glow within a frame or two.
    auto glow = [](float x) {
        return json{{"name", "Glow"},
                    {"position", {x, 0, -1.5}},
                    {"components",
                     {{{"type", "ParticleSystem"}, {"rateOverTime", 0}, {"startSpeed", {0, 0}}, {"startSize", {3, 3}},
                       {"startLifetime", {50, 50}}, {"additive", true}, {"startColor", {0, 0, 1, 1}},
                       {"bursts", {{{"time", 0}, {"count", 1}}}}}}}};
    };
    // Each camera has its own glow and box, 100 units from the other pair and so outside the other
    // camera's view. If the left camera were given the right one's depth, its glow would stay
    // bright; the other way round, the right glow would fade.
    auto objects = LoadObjects(
        {CameraObject({{"depthTextureMode", 1}, {"rectSize", {0.5, 1}}}),
         CameraObject({{"depthTextureMode", 1}, {"depth", 1}, {"rectPosition", {0.5, 0}}, {"rectSize", {0.5, 1}}},
                      {100, 0, -5}),
         BoxObject({1, 0, 0, 1}, {0, 0, 0}, 0, {2, 2, 2}), BoxObject({1, 0, 0, 1}, {100, 0, 40}, 0, {2, 2, 2}),
         glow(0), glow(100)});
    // Repeating the frame matters because a depth texture kept from an earlier frame could belong
    // to the other camera, which one picture might not reveal.
    for (int frame = 0; frame < 5; ++frame) {
        SCOPED_TRACE(frame);
        Frame();
        EXPECT_LT(AtFraction(0.25f, 0.5f).b, 160) << "the left glow fades into its box";
        EXPECT_GT(AtFraction(0.75f, 0.5f).b, 200) << "the right glow has nothing close behind it";
    }
    // Objects come back in load order, so index 2 is the left box. It goes from half a unit behind
    // the glow to about forty.
    objects[2]->transform().SetPosition({0, 0, 40});
    Frame();
    Frame();
    EXPECT_GT(AtFraction(0.25f, 0.5f).b, 200) << "its box gone far behind, the left glow is bright again";
}

TEST_F(GlRendererTest, OverlayUiDrawsOverTheCamerasWithTexturesAndClipping) {
    LoadObjects({CameraObject({{"backgroundColor", {0, 0, 1, 1}}})});
    UiDrawList& ui = engine().uiDrawList();
    TextureId tex = engine().textures().Create(2, 1, {255, 0, 0, 255, 0, 255, 0, 255});
    engine().textures().Edit(tex)->smooth = false;
    float w = static_cast<float>(Window().width), h = static_cast<float>(Window().height);
    ui.SetTexture(tex);
    // UI y starts at the bottom, so this quad appears in the lower half, which the checks sample
    // at 0.75 down from the top.
    ui.AddQuad({0, 0, w, h / 2}, UiColor()); // the bottom half: red left, green right
    ui.SetTexture(0);
    // The quad below spans the full width, but the clip leaves its right half. On the left, the
    // camera's blue background has to remain.
    ui.SetClip({w / 2, 0, w / 2, h});
    ui.AddQuad({0, h / 2, w, h / 2}, UiColor(255, 255, 255, 255)); // the top half, clipped to its right
    Redraw();
    EXPECT_TRUE(IsRed(AtFraction(0.25f, 0.75f)));
    EXPECT_TRUE(IsGreen(AtFraction(0.75f, 0.75f)));
    EXPECT_TRUE(IsBlue(AtFraction(0.25f, 0.25f))) << "clipped away: the camera shows";
    EXPECT_GT(Brightness(AtFraction(0.75f, 0.25f)), 700);
    EXPECT_EQ(backend->renderer().stats().uiBatches, 2);

    // A changed image is uploaded again; a released one is no longer drawn.
    engine().textures().Replace(tex, 2, 1, {0, 0, 255, 255, 0, 0, 255, 255});
    // The id stays the same and only the content changes, so a renderer that looked up its
    // uploaded copy by id alone would show the old red here.
    Redraw();
    EXPECT_TRUE(IsBlue(AtFraction(0.25f, 0.75f)));
}

TEST_F(GlRendererTest, UiOfACameraDrawsRightAfterItUnderLaterCameras) {
    // The second camera clears depth only, which keeps the first camera's picture and UI wherever
    // the box does not cover them. The first one's mask of 0 stops it from drawing the box itself.
    auto objects = LoadObjects({CameraObject({{"depth", 0}, {"cullingMask", 0}}),
                                CameraObject({{"depth", 1}, {"clearFlags", 2}}), BoxObject({0, 1, 0, 1})});
    Camera* first = objects[0]->GetComponent<Camera>();
    ASSERT_EQ(first->depth, 0);
    UiDrawList& ui = engine().uiDrawList();
    ui.SetCamera(first);
    ui.AddQuad({0, 0, static_cast<float>(Window().width), static_cast<float>(Window().height)}, UiColor(255, 0, 0));
    Redraw();
    EXPECT_TRUE(IsGreen(AtFraction(0.5f, 0.5f))) << "the later camera's box covers the first camera's UI";
    EXPECT_TRUE(IsRed(AtFraction(0.05f, 0.05f)));
}

TEST_F(GlRendererTest, ACanvasOfTheSceneShowsOnScreenOverTheWorld) {
    using testing_support::UiNode;
    using testing_support::UiRoot;
    json left = UiNode("Left", {{"anchorMin", {0, 0}}, {"anchorMax", {0.5, 1}}, {"sizeDelta", {0, 0}}},
                       json::array({{{"type", "Image"}, {"color", {1, 0, 0, 1}}}}));
    json label = UiNode("Label", {{"anchorMin", {0.5, 0}}, {"anchorMax", {1, 0.5}}, {"sizeDelta", {0, 0}}},
                        json::array({{{"type", "Text"}, {"text", "WWWW"}, {"fontSize", 400}, {"color", {1, 1, 1, 1}}}}));
    LoadObjects({CameraObject({{"backgroundColor", {0, 0, 1, 1}}}), UiRoot(json::array({left, label}))});
    Frame();
    EXPECT_TRUE(IsRed(AtFraction(0.25f, 0.5f))) << "the image covers the left half";
    EXPECT_TRUE(IsBlue(AtFraction(0.75f, 0.25f))) << "the camera shows where the canvas draws nothing";
    // Counts bright pixels in the label's quarter of the window instead of sampling a point,
    // because where a stroke falls depends on the font. Anchors from 0 to 0.5 in height mean the
    // lower half, hence rows from height() / 2 down.
    int lit = 0;
    for (int y = height() / 2; y < height(); ++y)
        for (int x = width() / 2; x < width(); ++x) lit += Brightness(At(x, y)) > 600;
    EXPECT_GT(lit, 20) << "the label's glyphs are drawn in white";
    EXPECT_GE(backend->renderer().stats().uiBatches, 1);
}

TEST_F(GlRendererTest, ACameraWithoutFogShowsFarObjectsInTheirOwnColour) {
    for (bool fog : {true, false}) {
        SCOPED_TRACE(fog);
        // The far plane is moved out to 2000 so that a box 800 units away is not clipped. At that
        // distance the view is about 924 units tall and 520 wide, so the box of 400 covers the
        // centre.
        auto objs = LoadObjects({CameraObject({{"fog", fog}, {"farClipPlane", 2000}}), BoxObject({1, 0, 0, 1}, {0, 0, 800}, 0, {400, 400, 1})});
        Frame();
        Rgb centre = AtFraction(0.5f, 0.5f);
        if (fog) EXPECT_GT(centre.g + centre.b, 100) << "hazed toward the horizon colour";
        else EXPECT_TRUE(IsRed(centre));
        for (auto* o : objs) engine::Destroy(o);
        // Runs a frame so that the destroyed objects are gone before the next pass loads its own
        // camera and box; otherwise the two scenes would mix.
        Frame();
    }
}

TEST_F(GlRendererTest, EveryFrameEqualsAFreshRenderersPictureOfTheSameScene) {
    // Boxes that come and go in front of the sky and a translucent quad over them: whatever an earlier
    // frame left in the colour or depth buffers must not show through (noise, ghosts, hatching).
    auto objects = LoadObjects({CameraObject({{"clearFlags", 0}}), BoxObject({1, 0, 0, 1}),
                                BoxObject({0, 1, 0, 1}, {0, 0, 1}, 0, {2, 2, 2})});
    Transform& red = objects[1]->transform();
    Transform& green = objects[2]->transform();
    // Each index is one arrangement. Red is in front of the green box at z = -1 and behind it at z
    // = 3, and green at x = 9 is out of view, so neighbouring frames cover and uncover different
    // parts of the picture.
    const float redZ[] = {-1, 3, 3, -1, 3, -1, -1, 3};
    const float greenX[] = {0, 0, 3, 3, -3, 9, 0, 9};
    auto draw = [&](size_t i) {
        red.SetPosition({0.4f * static_cast<float>(i % 3), 0, redZ[i]});
        green.SetPosition({greenX[i], 0, 1});
        UiDrawList& ui = engine().uiDrawList();
        // The list keeps its quads between redraws, so without Clear the translucent quad would be
        // added again on each draw and grow more opaque.
        ui.Clear();
        ui.AddQuad({0, 0, static_cast<float>(Window().width) * 0.6f, static_cast<float>(Window().height) * 0.5f},
                   UiColor(255, 255, 255, 90));
        return Redraw();
    };
    std::vector<std::vector<uint8_t>> seen;
    // This pass uses one backend throughout, so a frame can inherit something from the one before
    // it. The second pass builds a new backend for each arrangement, where there is nothing to
    // inherit.
    for (size_t i = 0; i < std::size(redZ); ++i) seen.push_back(draw(i));
    for (size_t i = 0; i < std::size(redZ); ++i) {
        backend.reset();
        backend = std::make_unique<SdlBackend>(Window());
        EXPECT_EQ(draw(i), seen[i]) << "frame " << i << " differs from a clean picture of its scene";
    }
    // Guards against a pass in which every picture is equal merely because nothing was drawn.
    EXPECT_NE(seen[0], seen[1]) << "the boxes show";
}

// A ball of the sea's kind below the camera, marked as hiding the sky behind it.
json OccludingBall(json position, float scale, int layer = 0) {
    // The occluder's radius is taken at the object's scale: 0.49 at a scale of 12 hides like a
    // ball of radius 5.88. It has to stay inside the drawn mesh, whose flat facets dip below a
    // true sphere; a larger value would leave sky out where no ball covers the gap.
    return {{"name", "Ball"},
            {"position", position},
            {"scale", {scale, scale, scale}},
            {"layer", layer},
            {"components",
             {{{"type", "MeshRenderer"},
               {"primitives", {{{"shape", 1}, {"segments", 48}}}},
               {"materials", {{{"color", {0.1, 0.4, 0.7, 1}}}}}},
              {{"type", "SkyOccluder"}, {"radius", 0.49}}}}};
}

TEST_F(GlRendererTest, TheSkyIsLeftOutBehindAnOccludingBallWithThePictureUnchanged) {
    auto objects = LoadObjects({CameraObject({{"clearFlags", 0}}), OccludingBall({0, -4, 4}, 12)});
    auto* occluder = objects[1]->GetComponent<SkyOccluder>();
    ASSERT_NE(occluder, nullptr);
    const std::vector<uint8_t> hidden = Frame();
    // The counter is copied at once, because the next Frame overwrites it.
    const int drawnWithBall = backend->renderer().stats().skyCells;
    occluder->SetEnabled(false);
    const std::vector<uint8_t> plain = Frame();
    const int drawnPlain = backend->renderer().stats().skyCells;
    EXPECT_EQ(drawnPlain, gl::GlSkyPass::Columns * gl::GlSkyPass::Rows);
    EXPECT_GT(drawnWithBall, 0) << "the sky above the ball still shows";
    // Both bounds are needed: above 0 shows that the visible sky is still drawn, and below half
    // shows that the ball saves a good share of the cells.
    EXPECT_LT(drawnWithBall, drawnPlain / 2) << "the cells behind the ball are left out";
    EXPECT_EQ(hidden, plain) << "leaving them out changes no pixel";
}

TEST_F(GlRendererTest, ABallHidesNoSkyWhereItIsNotDrawn) {
    struct Case {
        const char* what;
        json camera;
        json ballPosition;
        int ballLayer;
    };
    const int water = layers::NameToLayer("Water");
    // In each case the ball itself cannot cover the sky, so the full grid of cells must be drawn.
    // With the far plane at 3, the nearest point of the ball is still about 4.9 units from the
    // camera.
    const Case cases[] = {
        {"the camera inside the ball", json::object(), {0, 0, -5}, 0},
        {"the ball beyond the far plane", {{"farClipPlane", 3}}, {0, -6, 4}, 0},
        {"the ball on a layer the camera leaves out", {{"cullingMask", 1}}, {0, -6, 4}, water},
    };
    for (const Case& c : cases) {
        json camera = {{"clearFlags", 0}};
        camera.update(c.camera);
        LoadObjects({CameraObject(camera), OccludingBall(c.ballPosition, 12, c.ballLayer)});
        Frame();
        EXPECT_EQ(backend->renderer().stats().skyCells, gl::GlSkyPass::Columns * gl::GlSkyPass::Rows) << c.what;
        // Empties the scene so that the next case does not keep this one's camera and ball.
        engine().scene().Clear();
    }
}

TEST(BallHidesTest, OnlyWhatLiesWhollyInTheBallsShadowIsHidden) {
    // The eye at the origin, a ball of radius 5 ten units ahead: its sight lines touch it 8.66 away.
    const gl::SkyBall ball{{0, 0, 10}, 5, 1};
    struct Case {
        const char* what;
        Vector3 centre;
        float radius;
        float nearest;
        bool hidden;
    };
    // The edge of the shadow lies at asin(5 / 10) = 30° from the axis. A sphere of radius 2 at (0,
    // 9, 20) reaches 24.2° + 5.2° = 29.4° and is hidden, while at (0, 11, 20) it reaches 28.8° +
    // 5.0° = 33.8° and peeks out. The near side of the ball is 5 away, so a near plane at 5.5 cuts
    // it open and it can hide nothing.
    const Case cases[] = {
        {"a small sphere right behind the ball", {0, 0, 20}, 1, 0.3f, true},
        {"a sphere just inside the limb", {0, 9, 20}, 2, 0.3f, true},
        {"a sphere whose rim peeks past the limb", {0, 11, 20}, 2, 0.3f, false},
        {"a sphere beside the ball", {12, 0, 10}, 1, 0.3f, false},
        {"a sphere between the eye and the ball", {0, 0, 3}, 1, 0.3f, false},
        {"a sphere inside the ball reaching its near side", {0, 0, 6}, 1.5f, 0.3f, false},
        {"a sphere behind the eye", {0, 0, -20}, 1, 0.3f, false},
        {"a ball the near plane cuts into", {0, 0, 20}, 1, 5.5f, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gl::BallHides({0, 0, 0}, c.nearest, ball, c.centre, c.radius), c.hidden) << c.what;
    EXPECT_FALSE(gl::BallHides({0, 0, 9}, 0.3f, ball, {0, 0, 20}, 1)) << "an eye inside the ball";
    EXPECT_FALSE(gl::BallHides({0, 0, 0}, 0.3f, {{0, 0, 10}, 0, 1}, {0, 0, 20}, 1)) << "a ball of no size";
}

TEST_F(GlRendererTest, ShapesBehindAnOccludingBallAreLeftOutWithThePictureUnchanged) {
    // A box behind the ball as the camera sees it, and one beside it.
    auto objects = LoadObjects({CameraObject({{"clearFlags", 0}}), OccludingBall({0, -4, 4}, 6),
                                BoxObject({1, 0, 0, 1}, {0, -6, 7}), BoxObject({0, 1, 0, 1}, {2.5f, 0, 4})});
    auto* occluder = objects[1]->GetComponent<SkyOccluder>();
    ASSERT_NE(occluder, nullptr);
    const std::vector<uint8_t> culled = Frame();
    // Seen from the camera the red box is about 2.6° off the ball's centre and the ball spans
    // 17.4° to each side, so the box is wholly behind it. The green box is some 28° off and must
    // still be drawn.
    EXPECT_EQ(backend->renderer().stats().occluded, 1) << "the sunk box";
    occluder->SetEnabled(false);
    const std::vector<uint8_t> drawn = Frame();
    EXPECT_EQ(backend->renderer().stats().occluded, 0);
    EXPECT_EQ(culled, drawn) << "leaving it out changes no pixel";
}

// A window large enough for a sprite to be drawn in parts.
class GlSpriteTest : public GlRendererTest {
protected:
    WindowSettings Window() const override {
        WindowSettings w = GlRendererTest::Window();
        // Replaces the fixture's tall window with a square one. Position formulas that use the
        // 9:16 aspect do not hold in tests built on this class.
        w.width = w.height = 240;
        return w;
    }
};

TEST_F(GlSpriteTest, ASpriteDrawnByItsVisiblePartsLooksTheSameAsOneWholeQuad) {
    using testing_support::UiNode;
    using testing_support::UiRoot;
    for (const char* sprite : {"UI/RingBold", "UI/Arrow"}) {
        SCOPED_TRACE(sprite);
        json image = UiNode("Picture", {{"anchorMin", {0.15, 0.2}}, {"anchorMax", {0.85, 0.8}}, {"sizeDelta", {0, 0}}},
                            json::array({{{"type", "Image"}, {"sprite", sprite}, {"color", {1, 0.8, 0.2, 0.9}}}}));
        auto objects = LoadObjects({CameraObject({{"backgroundColor", {0.1, 0.3, 0.8, 1}}}), UiRoot(json::array({image}))});
        const std::vector<uint8_t> byParts = Frame();
        UiDrawList& ui = engine().uiDrawList();
        ASSERT_GT(ui.Vertices().size(), 6u) << "drawn in parts";
        // The same sprite over the same rectangle as one quad.
        const UiVertex first = ui.Vertices().front();
        const RectTransform::Rect r = scene().Find("Picture")->GetComponent<RectTransform>()->WorldRect();
        const SpriteImage* s = UiResources::Current().GetSprite(sprite);
        ASSERT_NE(s, nullptr);
        // The colour was copied out of the first vertex above, since Clear empties the array it
        // came from.
        ui.Clear();
        ui.SetTexture(s->region.texture);
        ui.AddQuad({r.x, r.y, r.width, r.height}, first.color, s->region.uv);
        const std::vector<uint8_t> whole = Redraw();
        ASSERT_EQ(byParts.size(), whole.size());
        int worst = 0, lit = 0;
        for (size_t i = 0; i < whole.size(); ++i) {
            // Image and background are blended at 0.9 opacity, so overlapping parts would show:
            // where the sprite is solid, one layer gives a red of about 232 and two give about
            // 253. A difference of 1 allows for rounding.
            worst = std::max(worst, std::abs(int(byParts[i]) - int(whole[i])));
            // Pixels are four bytes each, so i % 4 == 0 picks the red ones. The background's red
            // is about 26, which leaves anything above 150 to the sprite.
            lit += i % 4 == 0 && whole[i] > 150;
        }
        EXPECT_LE(worst, 1) << "a part left out showed something, or parts overlap";
        EXPECT_GT(lit, 200) << "the sprite is on screen";
        for (auto* o : objects) engine::Destroy(o);
        Frame();
    }
}

TEST_F(GlSpriteTest, AnEdgeFadeInPlainColourLooksLikeTheSampledImage) {
    using testing_support::UiNode;
    using testing_support::UiRoot;
    json glow = UiNode("Glow", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}},
                       json::array({{{"type", "Image"},
                                     {"sprite", "UI/Vignette"},
                                     {"imageType", 1},
                                     {"fillCenter", false},
                                     {"pixelsPerUnitMultiplier", 0.5},
                                     {"color", {0.9, 0.1, 0.1, 0.8}}}}));
    LoadObjects({CameraObject({{"backgroundColor", {0.1, 0.3, 0.8, 1}}}), UiRoot(json::array({glow}))});
    const std::vector<uint8_t> plain = Frame();
    // Texture 0 means plain colour, so this proves that the first picture took the shortcut;
    // without it both pictures might be sampled and the comparison would say nothing.
    for (const UiBatch& b : engine().uiDrawList().Batches()) ASSERT_EQ(b.texture, 0u);
    // The same glow sampled from its image, as nine slices.
    auto* s = const_cast<SpriteImage*>(UiResources::Current().GetSprite("UI/Vignette"));
    ASSERT_NE(s, nullptr);
    // The sprite belongs to the shared resources, so this change reaches every user of it until it
    // is put back.
    s->edgeFade = false;
    const std::vector<uint8_t> sampled = Frame();
    // Restored before the assertions, because a failing ASSERT leaves the test at once and would
    // leave the sprite altered.
    s->edgeFade = true;
    for (const UiBatch& b : engine().uiDrawList().Batches()) ASSERT_NE(b.texture, 0u);
    ASSERT_EQ(plain.size(), sampled.size());
    int worst = 0, tinted = 0;
    for (size_t i = 0; i < plain.size(); ++i) {
        worst = std::max(worst, std::abs(int(plain[i]) - int(sampled[i])));
        tinted += i % 4 == 0 && plain[i] > 100;
    }
    EXPECT_LE(worst, 3) << "the rings follow the image's fade";
    EXPECT_GT(tinted, 1000) << "the glow is on screen";
    // The background alone adds up to 25.5 + 76.5 + 204 = 306, so a margin of 6 leaves no room for
    // visible glow at the centre.
    EXPECT_LT(Brightness(AtFraction(0.5f, 0.5f)), 0.1f * 255 + 0.3f * 255 + 0.8f * 255 + 6) << "the middle stays clear";
}

TEST_F(GlRendererTest, PlainAndImageBatchesTakeTurnsEachDrawnItsOwnWay) {
    LoadObjects({CameraObject({{"backgroundColor", {0, 0, 0, 1}}})});
    UiDrawList& ui = engine().uiDrawList();
    TextureId red = engine().textures().Create(1, 1, {255, 0, 0, 255});
    const float w = static_cast<float>(Window().width), h = static_cast<float>(Window().height);
    ui.SetTexture(red);
    ui.AddQuad({0, 0, w / 3, h}, UiColor());
    // Plain colour graded from black on the left to green on the right.
    ui.SetTexture(0);
    const UiColor black(0, 0, 0), green(0, 255, 0);
    // The corners run from bottom left to bottom right, top right and top left. Colour belongs to
    // the corner, so it is blended across the quad.
    const UiVertex q[4] = {{{w / 3, 0}, {0, 0}, black}, {{2 * w / 3, 0}, {0, 0}, green},
                           {{2 * w / 3, h}, {0, 0}, green}, {{w / 3, h}, {0, 0}, black}};
    ui.AddQuad(q);
    ui.SetTexture(red);
    ui.AddQuad({2 * w / 3, 0, w / 3, h}, UiColor(255, 255, 255, 128));
    Redraw();
    // The first and last quads use the same image but cannot be merged: the plain quad lies
    // between them, and batches keep the order in which quads were added.
    EXPECT_EQ(backend->renderer().stats().uiBatches, 3);
    EXPECT_TRUE(IsRed(AtFraction(1.0f / 6, 0.5f)));
    EXPECT_NEAR(AtFraction(5.0f / 6, 0.5f).r, 128, 2) << "the image again, half see-through";
    // The gradient covers the middle third, so 0.36 is 8% of the way along it, a green of about
    // 20, and 0.64 is 92%, about 235.
    const Rgb nearLeft = AtFraction(0.36f, 0.5f), nearRight = AtFraction(0.64f, 0.5f);
    EXPECT_LT(nearLeft.g, 40);
    EXPECT_GT(nearRight.g, 215);
    EXPECT_EQ(nearLeft.r + nearRight.r, 0) << "the plain batch does not sample the image left bound";
}

TEST_F(GlSpriteTest, WhereASpriteIsOnePlainColourItIsDrawnSoAndLooksTheSameAsSampled) {
    using testing_support::UiNode;
    using testing_support::UiRoot;
    struct Case {
        const char* sprite;
        json image;
    };
    const Case cases[] = {{"UI/Circle", {{"type", "Image"}, {"sprite", "UI/Circle"}}},
                          {"UI/Rounded", {{"type", "Image"}, {"sprite", "UI/Rounded"}, {"imageType", 1}}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sprite);
        json image = c.image;
        image["color"] = {1, 0.8, 0.2, 0.9};
        json node = UiNode("Picture", {{"anchorMin", {0.1, 0.1}}, {"anchorMax", {0.9, 0.9}}, {"sizeDelta", {0, 0}}},
                           json::array({image}));
        auto objects = LoadObjects({CameraObject({{"backgroundColor", {0.1, 0.3, 0.8, 1}}}), UiRoot(json::array({node}))});
        const std::vector<uint8_t> plain = Frame();
        // A reference to the live list, so it is looked at before the next Frame refills it.
        const auto& batches = engine().uiDrawList().Batches();
        ASSERT_TRUE(std::any_of(batches.begin(), batches.end(), [](const UiBatch& b) { return b.texture == 0; }))
            << "part of it drawn in plain colour";
        // The same sprite with every part sampled.
        auto* s = const_cast<SpriteImage*>(UiResources::Current().GetSprite(c.sprite));
        ASSERT_NE(s, nullptr);
        // A full copy, because several fields are about to change on a sprite the resources share.
        // It is written back right after the frame, before any assertion can end the test.
        const SpriteImage kept = *s;
        // Removing the plain parts alone would leave holes, so the sampled parts are widened to
        // the whole visible set. The plain centre and the round description are cleared too, and
        // the texture check below confirms that no plain batch is left.
        s->plainParts.clear();
        s->sampledParts = s->visibleParts;
        s->plainCentre = false;
        s->round = {};
        const std::vector<uint8_t> sampled = Frame();
        *s = kept;
        for (const UiBatch& b : engine().uiDrawList().Batches()) ASSERT_NE(b.texture, 0u);
        ASSERT_EQ(plain.size(), sampled.size());
        int worst = 0, lit = 0;
        for (size_t i = 0; i < plain.size(); ++i) {
            worst = std::max(worst, std::abs(int(plain[i]) - int(sampled[i])));
            lit += i % 4 == 0 && plain[i] > 150;
        }
        EXPECT_LE(worst, 1) << "a plain part shows a colour of its own, or parts overlap or leave gaps";
        EXPECT_GT(lit, 2000) << "the sprite is on screen";
        for (auto* o : objects) engine::Destroy(o);
        Frame();
    }
}
