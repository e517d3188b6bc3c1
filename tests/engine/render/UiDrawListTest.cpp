/*
 * Covers the two stores that feed UI drawing: the list that gathers quads into batches, and the
 * store of texture images. Quads added under one texture, clip and camera share a batch, and the
 * batches cover the vertex array in order without gaps. Textures are reached by id, and a growing
 * version number tells a reader that the image has changed.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/TextureStore.h"
#include "engine/render/UiDrawList.h"
#include "engine/scene/GameObject.h"
#include "support/EngineFixture.h"

using namespace engine;

TEST(UiDrawList, SameStateSharesABatchAndChangesStartNewOnes) {
    UiDrawList list;
    list.AddQuad({0, 0, 10, 10}, UiColor(255, 0, 0));
    list.AddQuad({10, 0, 10, 10}, UiColor(0, 255, 0));
    list.SetTexture(3);
    list.AddQuad({0, 0, 5, 5}, UiColor());
    list.SetClip({1, 2, 30, 40});
    list.AddQuad({0, 0, 5, 5}, UiColor());
    list.SetClip({1, 2, 30, 41});
    list.AddQuad({0, 0, 5, 5}, UiColor());
    // These two state changes open one batch between them, since a batch starts with a quad and
    // not with a setter. That makes five batches from five setter calls and six quads.
    list.ClearClip();
    list.SetTexture(0);
    list.AddQuad({0, 0, 5, 5}, UiColor());

    ASSERT_EQ(list.Batches().size(), 5u);
    EXPECT_EQ(list.Vertices().size(), 6u * 6u);
    uint32_t next = 0;
    for (const UiBatch& b : list.Batches()) {
        EXPECT_EQ(b.firstVertex, next); // batches tile the vertex array in order
        next += b.vertexCount;
    }
    EXPECT_EQ(next, list.Vertices().size());
    EXPECT_EQ(list.Batches()[0].vertexCount, 12u);
    EXPECT_EQ(list.Batches()[1].texture, 3u);
    EXPECT_TRUE(list.Batches()[2].clipped);
    EXPECT_EQ(list.Batches()[2].clip, (UiRect{1, 2, 30, 40}));
    EXPECT_FALSE(list.Batches()[4].clipped);
    EXPECT_EQ(list.Batches()[4].texture, 0u);

    list.Clear();
    EXPECT_TRUE(list.Empty());
    EXPECT_TRUE(list.Batches().empty());
    list.AddQuad({0, 0, 1, 1}, UiColor());
    EXPECT_EQ(list.Batches()[0].texture, 0u) << "Clear resets the state too";
}

TEST(UiDrawList, QuadMapsTheImageTopToTheRectangleTop) {
    UiDrawList list;
    // The UV rectangle spans v from 0.5 to 0.75. Positions grow upward but v grows downward, so
    // the bottom edge at y = 20 gets 0.75 and the top edge at y = 70 gets 0.5.
    list.AddQuad({10, 20, 100, 50}, UiColor(1, 2, 3, 4), {0.25f, 0.5f, 0.5f, 0.25f});
    const auto& v = list.Vertices();
    ASSERT_EQ(v.size(), 6u);
    // First triangle: bottom-left, bottom-right, top-right.
    EXPECT_EQ(v[0].position, Vector2(10, 20));
    EXPECT_EQ(v[0].uv, Vector2(0.25f, 0.75f));
    EXPECT_EQ(v[2].position, Vector2(110, 70));
    EXPECT_EQ(v[2].uv, Vector2(0.75f, 0.5f));
    EXPECT_EQ(v[5].position, Vector2(10, 70));
    EXPECT_EQ(v[5].uv, Vector2(0.25f, 0.5f));
    EXPECT_EQ(v[4].color, UiColor(1, 2, 3, 4));
}

TEST(UiDrawList, ColourConversionRoundsAndClamps) {
    // 0.5 * 255 = 127.5 rounds up to 128 and 0.2 * 255 gives 51; 1.5 and -1 are clamped to 255 and
    // 0.
    UiColor c(Color{1.5f, 0.5f, -1.0f, 0.2f});
    EXPECT_EQ(c, UiColor(255, 128, 0, 51));
}

class UiDrawListCameraTest : public testing_support::EngineTest {};

TEST_F(UiDrawListCameraTest, BatchesFollowTheirCameraAndForgetADestroyedOne) {
    GameObject* go = scene().CreateObject("Cam");
    Camera* cam = go->AddComponent<Camera>();
    UiDrawList& list = engine().uiDrawList();
    list.AddQuad({0, 0, 1, 1}, UiColor());
    list.SetCamera(cam);
    list.AddQuad({0, 0, 1, 1}, UiColor());
    ASSERT_EQ(list.Batches().size(), 2u);
    EXPECT_FALSE(list.Batches()[0].camera);
    EXPECT_EQ(list.Batches()[1].camera.get(), cam);
    // Destroy the camera without running a frame: a frame would rebuild the list.
    scene().Destroy(go);
    scene().ProcessDestroys(engine().clock().time);
    ASSERT_EQ(list.Batches().size(), 2u);
    EXPECT_FALSE(list.Batches()[1].camera) << "a destroyed camera's batch must not dangle";
}

TEST(TextureStore, VersionsGrowOnEveryChangeAndIdsAreNotReused) {
    TextureStore store;
    TextureId a = store.Create(2, 2);
    ASSERT_NE(a, 0u);
    const TextureImage* img = store.Get(a);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->pixels.size(), 16u);
    // The number is copied out because img points at the store's own image, which the edits below
    // change.
    uint32_t v0 = img->version;
    store.Edit(a)->pixels[0] = 9;
    store.Touch(a);
    EXPECT_GT(store.Get(a)->version, v0);
    uint32_t v1 = store.Get(a)->version;
    store.Replace(a, 1, 1, {1, 2, 3, 4});
    EXPECT_GT(store.Get(a)->version, v1);
    EXPECT_EQ(store.Get(a)->width, 1);

    store.Release(a);
    EXPECT_EQ(store.Get(a), nullptr);
    TextureId b = store.Create(1, 1);
    EXPECT_NE(b, a);
}

TEST(TextureStore, RejectsMismatchedPixelsAndUnknownIds) {
    TextureStore store;
    EXPECT_THROW(store.Create(0, 4), std::invalid_argument);
    // A 2 by 2 image needs 2 * 2 * 4 = 16 bytes. For an unknown id, Replace throws while Edit
    // answers with null, so callers of Edit must check.
    EXPECT_THROW(store.Create(2, 2, {1, 2, 3}), std::invalid_argument);
    EXPECT_THROW(store.Replace(42, 1, 1, {}), std::invalid_argument);
    EXPECT_EQ(store.Edit(42), nullptr);
}
