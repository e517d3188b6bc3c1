/*
 * Checks that the level's grids give the same answers to the two aircraft searches as a plain scan
 * of the full list. Each case builds a battle from a seed, scatters the aircraft, and asks for
 * each of them both ways. The comparison is repeated after flying, after moving some by hand and
 * after shooting some down, so the grids are tested while positions and lists change. One random
 * generator runs through the whole case, so adding or removing a draw shifts the placings that
 * follow.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "game/core/EntitiesRepository.h"
#include "game/gameplay/space/EnemyCombatAircraft.h"
#include "game/gameplay/space/Level.h"
#include "game/gameplay/space/LevelSpace.h"
#include "game/gameplay/space/PlayerCombatAircraft.h"
#include "game/gameplay/space/SpaceSearch.h"
#include "SpaceTest.h"

using namespace space_testing;
using engine::Vector3;

namespace {

// How the aircraft of a scene are spread.
struct Battle {
    // Seeds the generator and names the case, so no two entries may share both seed and enemy
    // count.
    unsigned seed;
    int enemies;
    float field;     // half the side of the square they are placed in
    float height;    // largest distance off the ground plane
    int coincident;  // how many share one spot (ties of distance)
};

// The cases run from no enemies at all to 80 spread over a square 800 wide, with a tight crowd of
// 30 in a square 16 wide, and some with shared spots.
const Battle kBattles[] = {
    {1, 0, 50, 0, 0},  {2, 1, 20, 0, 0},   {3, 12, 15, 0, 0},  {4, 40, 60, 5, 4},
    {5, 60, 200, 0, 0}, {6, 30, 8, 20, 6}, {7, 80, 400, 0, 3},
};

class SpaceSearchTest : public SpaceTest, public testing::WithParamInterface<Battle> {
protected:
    void SetUp() override {
        SpaceTest::SetUp();
        level = StartWithLevel("Space/EmptyLevel_T");
    }

    void Scatter(const Battle& b, std::mt19937& rng) {
        std::uniform_real_distribution<float> across(-b.field, b.field);
        Vector3 spot(across(rng), 0, across(rng));
        for (int i = 0; i < b.enemies; ++i) {
            auto* e = level->Create(Template<EnemyCombatAircraft>("EnemyCombatAircraft"));
            e->ApplyParts("Space/Wing_T", "Space/Body_T", "Space/Tail_T", "", "", {});
            e->ApplyMove(false);
        }
        // Goes over all the level's space objects, so anything already on the level is placed
        // along with the new enemies.
        for (ISpaceObject* o : level->SpaceObjects()) Place(o->transform(), b, rng, spot);
    }
    // Somewhere on the field, or on the shared spot; mostly level, now and then pitched.
    void Place(engine::Transform& t, const Battle& b, std::mt19937& rng, Vector3 spot) {
        std::uniform_real_distribution<float> across(-b.field, b.field), up(-b.height, b.height), turn(0, 360),
            unit(0, 1);
        // Placements alternate in runs: with coincident at 4, numbers 0 to 3 go on the spot, 4 to
        // 7 are scattered, 8 to 11 go on the spot again. The test for zero comes first because the
        // remainder would otherwise divide by zero. The counter runs on through later placings.
        bool onSpot = b.coincident > 0 && (m_Placed++ % (b.coincident * 2)) < b.coincident;
        t.SetPosition(onSpot ? spot : Vector3(across(rng), up(rng), across(rng)));
        // About one in five is pitched, by up to 36 degrees (a tenth of a full turn); the heading
        // is free and there is no roll.
        t.SetRotation(engine::math::Euler({unit(rng) < 0.2f ? turn(rng) * 0.1f : 0, turn(rng), 0}));
    }

    // Every aircraft's two searches, through the level's grids and by a scan of everything, agree.
    void ExpectSameAnswers(const std::string& stage) {
        const auto& objects = level->SpaceObjects();
        // The cone search runs over this list and the reach search over the level's objects, so an
        // index from one means nothing in the other.
        const std::vector<CoreBehaviour*>* list = Root().Entities().List("CombatAircraft");
        ASSERT_NE(list, nullptr);
        // Angles and reaches go up and down rather than rising, so a grid used for a narrow search
        // is then asked for a wider one.
        for (int angle : {60, 10, 180, 360}) {
            for (ISpaceObject* o : objects) {
                auto* self = dynamic_cast<CombatAircraft*>(o);
                ASSERT_NE(self, nullptr);
                const Vector3 p = self->transform().position(), f = self->transform().forward();
                for (float reach : {10.0f, 3.0f, 40.0f}) {
                    search::Closest scanned =
                        search::ClosestWithin(objects, &o->gameObject(), p, reach, nullptr);
                    search::Closest indexed =
                        search::ClosestWithin(objects, &o->gameObject(), p, reach, &level->SpaceGrid());
                    // Index and closeness must match exactly, with no tolerance. Among aircraft on
                    // one spot the distances tie, so the grid has to settle ties just as the scan
                    // does.
                    ASSERT_EQ(indexed.index, scanned.index) << stage << ", reach " << reach;
                    ASSERT_EQ(indexed.closeness, scanned.closeness) << stage;
                }
                // The angle is the full opening and the search takes half: 60 becomes 30 either
                // side, 360 becomes 180 and takes in every direction.
                const float half = static_cast<float>(angle) * 0.5f;
                search::Nearest scanned = search::NearestInCone(*list, *self, p, f, half, nullptr);
                search::Nearest indexed = search::NearestInCone(
                    *list, *self, p, f, half, &level->CombatGrid(*list, Root().Entities().Revision()));
                ASSERT_EQ(indexed.index, scanned.index) << stage << ", cone " << angle;
                // A negative index means nothing was found, and then there is no distance to
                // compare.
                if (scanned.index >= 0) {
                    ASSERT_EQ(indexed.distance, scanned.distance) << stage;
                }
            }
        }
    }

    Level* level = nullptr;
    int m_Placed = 0;
};

} // namespace

TEST_P(SpaceSearchTest, TheGridsGiveWhatAScanOfTheWholeBattleGives) {
    const Battle b = GetParam();
    std::mt19937 rng(b.seed);
    Scatter(b, rng);
    ExpectSameAnswers("placed");

    // Flying: the pilots steer, avoid and follow, the grids follow the flight steps.
    for (ISpaceObject* o : level->SpaceObjects())
        if (auto* e = dynamic_cast<EnemyCombatAircraft*>(o)) e->ApplyMove(true);
    Frames(25);
    ExpectSameAnswers("after flying");

    // Some placed anew by hand, some shot down: the lists change under the grids.
    Vector3 spot(0);
    int k = 0;
    // Moves the first, fourth, seventh and so on. No frame runs before the comparison, so the
    // grids must notice a move made outside a flight step.
    for (ISpaceObject* o : level->SpaceObjects())
        if (k++ % 3 == 0) Place(o->transform(), b, rng, spot);
    ExpectSameAnswers("placed anew");
    k = 0;
    const size_t before = level->SpaceObjects().size();
    // The victims are gathered before any is hit, so the object list is not being walked while
    // impacts may change it. The references also let one that has already gone be skipped.
    std::vector<Ref<EnemyCombatAircraft>> shot;
    for (ISpaceObject* o : level->SpaceObjects())
        if (auto* e = dynamic_cast<EnemyCombatAircraft*>(o))
            if (k++ % 4 == 1) shot.emplace_back(e);
    for (auto& e : shot)
        if (e) e->ApplyImpact(Hit(1e6f));
    Frames(2);
    // The second of every four enemies is shot: of eight, the second and the sixth. A battle with
    // fewer than two loses none, so its list need not shrink.
    if (b.enemies >= 2) {
        ASSERT_LT(level->SpaceObjects().size(), before);
    }
    ExpectSameAnswers("after losses");
}

INSTANTIATE_TEST_SUITE_P(RandomBattles, SpaceSearchTest, testing::ValuesIn(kBattles),
                         [](const testing::TestParamInfo<Battle>& info) {
                             // GoogleTest allows only letters, digits and underscores here and
                             // needs each name to be unique; the fourth battle becomes
                             // seed4_enemies40.
                             return "seed" + std::to_string(info.param.seed) + "_enemies" +
                                    std::to_string(info.param.enemies);
                         });
