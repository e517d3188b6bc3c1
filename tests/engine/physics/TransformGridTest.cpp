/*
 * Compares the grid's radius queries with a brute-force scan over the live positions of the same
 * transforms. The fixture builds two nested holders with items under them and at the top, and an
 * item's index in the items vector is the id that queries return. Track hands that list to the
 * grid, and ExpectLive sweeps query points after each change, asking for Fresh first. The tests
 * move, reparent and destroy objects, replace or drop the tracked list, and let a second grid die
 * before its transforms.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/physics/TransformGrid.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "support/EngineFixture.h"

using namespace engine;
using testing_support::EngineTest;

namespace {

// Two holders, one inside the other, with tracked objects under each and one at the top.
class TransformGridTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        outer = scene().CreateObject("Outer", nullptr);
        inner = scene().CreateObject("Inner", &outer->transform());
        inner->transform().SetLocalPosition({30, 0, 0});
        for (int i = 0; i < 12; ++i) {
            // Items 0 to 4 go under inner, 5 to 9 under outer, and 10 and 11 have no parent. A
            // move of outer must therefore reach the first five through two levels.
            Transform* parent = i < 5 ? &inner->transform() : i < 10 ? &outer->transform() : nullptr;
            GameObject* o = scene().CreateObject("Item" + std::to_string(i), parent);
            // Spreads the items over local x and z from -20 to 19. Item 6, for example, gets x =
            // 42 % 40 - 20 = -18 and z = 66 % 40 - 20 = 6.
            o->transform().SetLocalPosition({static_cast<float>(i * 7 % 40) - 20, 0, static_cast<float>(i * 11 % 40) - 20});
            items.push_back(o);
        }
        Track();
    }
    void Track() {
        // A destroyed item is a null entry, passed on as a null transform, so that the ids of the
        // items after it do not shift.
        grid.Track(items.size(), [this](size_t i) { return items[i] ? &items[i]->transform() : nullptr; });
    }

    // Everything the grid answers must be what the live positions say.
    void ExpectLive(const std::string& stage) {
        std::vector<uint32_t> got;
        for (float x = -60; x <= 60; x += 15)
            for (float z = -60; z <= 60; z += 15)
                for (float r : {0.5f, 9.0f, 25.0f}) {
                    std::vector<uint32_t> want;
                    // Ids are collected in rising order and the vectors are compared element by
                    // element, so the grid has to answer in that order too.
                    for (uint32_t i = 0; i < items.size(); ++i) {
                        if (!items[i]) continue;
                        Vector3 p = items[i]->transform().position();
                        float dx = p.x - x, dz = p.z - z;
                        // Distance is measured in the xz plane only, and an item exactly on the
                        // circle counts as inside.
                        if (dx * dx + dz * dz <= r * r) want.push_back(i);
                    }
                    got = grid.Fresh().Query(x, z, r);
                    ASSERT_EQ(got, want) << stage << " at (" << x << ", " << z << ") radius " << r;
                }
    }

    GameObject* outer = nullptr;
    GameObject* inner = nullptr;
    std::vector<GameObject*> items;
    TransformGrid grid{8.0f};
};

} // namespace

TEST_F(TransformGridTest, QueriesSeeEveryKindOfMoveAtOnce) {
    struct Move {
        const char* what;
        std::function<void()> apply;
    };
    // The moves build on one another and must stay in this order: item 10 joins inner before inner
    // moves, and inner leaves outer before outer is moved without it.
    const Move moves[] = {
        {"placed in the world", [&] { items[2]->transform().SetPosition({41, 0, -13}); }},
        {"placed under its holder", [&] { items[7]->transform().SetLocalPosition({-3, 0, 44}); }},
        {"its holder moved", [&] { inner->transform().SetLocalPosition({-25, 0, 10}); }},
        {"its holder turned", [&] { inner->transform().SetLocalEulerAngles({0, 90, 0}); }},
        {"the outer holder turned", [&] { outer->transform().SetRotation(math::Euler({0, -45, 0})); }},
        {"the outer holder scaled", [&] { outer->transform().SetLocalScale({1.5f, 1, 0.5f}); }},
        {"moved to the other holder", [&] { items[10]->transform().SetParent(&inner->transform(), false); }},
        {"its new holder moved", [&] { inner->transform().SetLocalPosition({5, 0, 5}); }},
        {"a holder moved out to the top", [&] { inner->transform().SetParent(nullptr, false); }},
        {"that holder, now on its own, moved", [&] { inner->transform().SetPosition({-40, 0, -40}); }},
        {"the old outer holder moved (nothing of it left in the inner one)",
         [&] { outer->transform().SetPosition({12, 0, 0}); }},
        {"destroyed",
         [&] {
             scene().Destroy(items[8]);
             items[8] = nullptr;
             scene().ProcessDestroys(1e9f);
         }},
        {"a holder destroyed with its items",
         [&] {
             scene().Destroy(inner);
             // Items 0 to 4 were created under inner and item 10 was moved there by an earlier
             // step, so these six go with it. Their entries are cleared because ExpectLive would
             // otherwise read destroyed objects.
             for (int i : {0, 1, 2, 3, 4, 10}) items[static_cast<size_t>(i)] = nullptr;
             scene().ProcessDestroys(1e9f);
         }},
    };
    ExpectLive("tracked");
    for (const Move& m : moves) {
        m.apply();
        ExpectLive(m.what);
    }
}

TEST_F(TransformGridTest, TrackingAnewReplacesTheList) {
    // Index 0 now holds the old item 11, and the old item 0 is dropped from the list though its
    // object still lives. Ids kept from the first Track would give wrong answers here.
    std::swap(items[0], items[11]);
    items.pop_back();
    Track();
    ExpectLive("reordered and shortened");
    grid.Untrack();
    std::vector<uint32_t> got;
    got = grid.Fresh().Query(0, 0, 1000);
    EXPECT_TRUE(got.empty());
    // Untracked transforms no longer report to the grid (it would mark items it does not have).
    items[3]->transform().SetPosition({1, 0, 1});
    got = grid.Fresh().Query(0, 0, 1000);
    EXPECT_TRUE(got.empty());
}

TEST_F(TransformGridTest, AGridGoneBeforeItsTransformsLeavesThemUsable) {
    {
        TransformGrid other;
        // These transforms are already tracked by the fixture's grid, so for a while two grids
        // follow the same objects.
        other.Track(items.size(), [this](size_t i) { return &items[i]->transform(); });
        other.Fresh();
    }
    // Writes after the grid is gone must not reach it.
    for (GameObject* o : items) o->transform().SetPosition({1, 0, 2});
    // Ten of the items hang under outer, directly or through inner, so this one write moves them
    // as well.
    outer->transform().SetPosition({3, 0, 3});
    ExpectLive("after another grid went");
}
