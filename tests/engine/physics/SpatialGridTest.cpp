/*
 * These tests hold a spatial grid of rectangles on the x/z plane against a plain scan over all the
 * items. Seeded random scenes supply the items, and a list of probe points asks the grid and the
 * scan the same questions, before and after moves, removals, a change of cell size and a clear. An
 * item's index in the list of boxes is also its number in the grid, so the two sides can be
 * compared directly. Two small tests at the end cover coordinates that are not numbers and how
 * early a nearest walk stops.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/physics/SpatialGrid.h"

using engine::SpatialGrid;

namespace {

// The scan's own copy of an item. A removed item stays in the list with placed set to false, so
// the numbers of the others do not shift.
struct Box {
    float minX, minZ, maxX, maxZ;
    bool placed = true;
};

// What a query must answer, worked out over every item.
bool Within(const Box& b, float x, float z, float r) {
    // The gap along x is zero when the point lies between the two edges, so a point inside the box
    // has distance 0.
    float dx = std::max(std::max(b.minX - x, x - b.maxX), 0.0f);
    float dz = std::max(std::max(b.minZ - z, z - b.maxZ), 0.0f);
    // An item exactly at the radius counts: a gap of 2 with radius 2 compares 4 > 4, which is
    // false. Writing it as "not greater" also lets in a distance that is not a number.
    return !(dx * dx + dz * dz > r * r);
}

float DistanceTo(const Box& b, float x, float z) {
    float dx = std::max(std::max(b.minX - x, x - b.maxX), 0.0f);
    float dz = std::max(std::max(b.minZ - z, z - b.maxZ), 0.0f);
    return std::sqrt(dx * dx + dz * dz);
}

enum class Layout { Spread, OnBorders, SomeHuge, SomeFarOut, Clustered };

struct Scene {
    unsigned seed;
    int items;
    float cell;
    Layout layout;
};

// The same seed always gives the same boxes. The generator is passed on to the caller in its
// advanced state, and later probes and moves draw from it.
std::vector<Box> MakeScene(const Scene& s, std::mt19937& rng) {
    std::uniform_real_distribution<float> field(-300, 300), size(0, 6), unit(0, 1);
    std::uniform_int_distribution<int> lattice(-12, 12);
    std::vector<Box> boxes;
    for (int i = 0; i < s.items; ++i) {
        float x = field(rng), z = field(rng), w = size(rng), h = size(rng);
        switch (s.layout) {
        case Layout::Spread: break;
        case Layout::OnBorders:
            // Corners and edges exactly on cell lines, points and boxes alike.
            x = static_cast<float>(lattice(rng)) * s.cell;
            z = static_cast<float>(lattice(rng)) * s.cell;
            // Odd items become points on the lattice, even ones squares covering exactly one cell
            // from line to line.
            if (i % 2) w = h = 0;
            else w = h = s.cell;
            break;
        case Layout::SomeHuge:
            if (i % 5 == 0) w = h = 50 * s.cell;
            break;
        case Layout::SomeFarOut:
            // Items 0 and 8 go to +3e8, item 4 to -3e8. Floats are 32 apart at that size, so
            // adding a width below 6 changes nothing and these boxes have no width.
            if (i % 4 == 0) x = (i % 8 == 0 ? 1 : -1) * 3e8f;
            // Adding a height to infinity leaves infinity, so both z edges are infinite and no
            // finite radius reaches the item.
            if (i % 6 == 0) z = std::numeric_limits<float>::infinity();
            break;
        case Layout::Clustered:
            x = unit(rng) * 5, z = unit(rng) * 5, w = h = 0;
            break;
        }
        boxes.push_back({x, z, x + w, z + h});
    }
    return boxes;
}

void Place(SpatialGrid& grid, std::vector<Box>& boxes, uint32_t i) {
    const Box& b = boxes[i];
    grid.Set(i, b.minX, b.minZ, b.maxX, b.maxZ);
}

// Query points: anywhere on the field, on cell lines and corners, far outside it.
std::vector<std::array<float, 3>> Probes(const Scene& s, std::mt19937& rng) {
    std::uniform_real_distribution<float> field(-350, 350), radius(0, 40);
    std::uniform_int_distribution<int> lattice(-12, 12);
    std::vector<std::array<float, 3>> probes;
    for (int k = 0; k < 60; ++k) probes.push_back({field(rng), field(rng), radius(rng)});
    // Radii of 0, 1 and 2 cells from points on the lattice make the circle end exactly on cell
    // lines, where rounding to the wrong cell or a strict comparison would show.
    for (int k = 0; k < 20; ++k)
        probes.push_back({static_cast<float>(lattice(rng)) * s.cell, static_cast<float>(lattice(rng)) * s.cell,
                          static_cast<float>(k % 3) * s.cell});
    probes.push_back({0, 0, 0});
    probes.push_back({1e9f, -1e9f, 10});
    probes.push_back({0, 0, 1e6f}); // everything
    return probes;
}

// Includes the empty scene and one with a single item. The last scene has cells of 0.5 under boxes
// up to 6 wide, so one item can span a dozen cells along each axis.
const Scene kScenes[] = {
    {1, 0, 16, Layout::Spread},       {2, 1, 16, Layout::Spread},      {3, 200, 16, Layout::Spread},
    {4, 200, 3, Layout::Spread},      {5, 120, 40, Layout::Spread},    {6, 150, 16, Layout::OnBorders},
    {7, 150, 5, Layout::OnBorders},   {8, 100, 10, Layout::SomeHuge},  {9, 100, 16, Layout::SomeFarOut},
    {10, 300, 16, Layout::Clustered}, {11, 300, 0.5f, Layout::Spread},
};

class SpatialGridScenes : public testing::TestWithParam<Scene> {};

} // namespace

TEST_P(SpatialGridScenes, QueriesAndWalksAnswerWhatAScanOfEveryItemAnswers) {
    const Scene s = GetParam();
    std::mt19937 rng(s.seed);
    std::vector<Box> boxes = MakeScene(s, rng);
    SpatialGrid grid(s.cell);
    for (uint32_t i = 0; i < boxes.size(); ++i) Place(grid, boxes, i);
    std::vector<uint32_t> got;
    // Each call draws new probes from the shared generator, so every stage is asked at different
    // points. A failed ASSERT leaves only this lambda; the stages after it still run.
    auto check = [&](const char* stage) {
        size_t placed = 0;
        for (const Box& b : boxes) placed += b.placed ? 1 : 0;
        ASSERT_EQ(grid.size(), placed) << stage;
        for (auto [x, z, r] : Probes(s, rng)) {
            std::vector<uint32_t> want;
            // Collected in rising order of number. Query has to return that same order, while the
            // walk's result is sorted before it is compared.
            for (uint32_t i = 0; i < boxes.size(); ++i)
                if (boxes[i].placed && Within(boxes[i], x, z, r)) want.push_back(i);
            got = grid.Query(x, z, r);
            ASSERT_EQ(got, want) << stage << " at (" << x << ", " << z << ") radius " << r;
            // The unordered walk offers the same items, each once.
            std::vector<uint32_t> visited;
            grid.VisitWithin(x, z, r, [&](uint32_t id) { visited.push_back(id); });
            std::sort(visited.begin(), visited.end());
            ASSERT_EQ(visited, want) << stage << " walk at (" << x << ", " << z << ") radius " << r;
        }
    };
    check("placed");
    // Moves (some across many cells, some within their own), removals and a new cell size.
    std::uniform_real_distribution<float> step(-20, 20);
    for (uint32_t i = 0; i < boxes.size(); ++i) {
        Box& b = boxes[i];
        if (i % 7 == 3) {
            grid.Remove(i);
            b.placed = false;
            continue;
        }
        // Odd items move by up to 20 units either way, even ones by a mere 0.01 along x, so that
        // updates with and without a change of cells are both tried.
        float dx = i % 2 ? step(rng) : 0.01f, dz = i % 2 ? step(rng) : 0.0f;
        b = {b.minX + dx, b.minZ + dz, b.maxX + dx, b.maxZ + dz};
        Place(grid, boxes, i);
    }
    check("moved");
    // The items are not placed again here: the grid has to sort those it already holds into the
    // new cells.
    grid.SetCellSize(s.cell * 2.5f);
    check("recelled");
    grid.Clear();
    for (Box& b : boxes) b.placed = false;
    check("cleared");
}

TEST_P(SpatialGridScenes, TheNearestWalkFindsWhatAScanFindsAndOffersEachItemOnce) {
    const Scene s = GetParam();
    std::mt19937 rng(s.seed);
    std::vector<Box> boxes = MakeScene(s, rng);
    SpatialGrid grid(s.cell);
    for (uint32_t i = 0; i < boxes.size(); ++i) Place(grid, boxes, i);
    std::vector<int> offers(boxes.size());
    for (auto [x, z, r] : Probes(s, rng)) {
        (void)r;
        // The nearest by distance, the lower number on a tie, as a scan in list order keeps it.
        int want = -1;
        // With a strict comparison against infinity, infinitely distant items are never chosen,
        // and an empty scene leaves -1 as the answer.
        float wantDistance = std::numeric_limits<float>::infinity();
        for (uint32_t i = 0; i < boxes.size(); ++i) {
            float d = DistanceTo(boxes[i], x, z);
            if (d < wantDistance) wantDistance = d, want = static_cast<int>(i);
        }
        std::fill(offers.begin(), offers.end(), 0);
        int best = -1;
        float bestDistance = std::numeric_limits<float>::infinity();
        // The visitor returns the best distance so far, and the walk may stop once nothing nearer
        // can follow. Items at exactly that distance must still be offered, or a lower number on a
        // tie would be missed.
        grid.VisitNearest(x, z, [&](uint32_t i) {
            ++offers[i];
            float d = DistanceTo(boxes[i], x, z);
            // The walk does not promise rising numbers, so ties are settled here. An infinitely
            // distant item offered first ties with the starting value but is not below -1, and so
            // is not picked, just as in the scan.
            if (d < bestDistance || (d == bestDistance && static_cast<int>(i) < best))
                bestDistance = d, best = static_cast<int>(i);
            return bestDistance;
        });
        ASSERT_EQ(best, want) << "at (" << x << ", " << z << ")";
        // Items may be skipped, but one lying across several cells must not be offered once for
        // each of them.
        for (uint32_t i = 0; i < boxes.size(); ++i) ASSERT_LE(offers[i], 1) << "item " << i;

        // A visitor that wants everything gets everything.
        std::fill(offers.begin(), offers.end(), 0);
        // An infinite bound never lets the walk stop early, so even the infinitely distant items
        // have to come up.
        grid.VisitNearest(x, z, [&](uint32_t i) {
            ++offers[i];
            return std::numeric_limits<float>::infinity();
        });
        for (uint32_t i = 0; i < boxes.size(); ++i) ASSERT_EQ(offers[i], 1) << "item " << i;
    }
}

const char* LayoutName(Layout l) {
    switch (l) {
    case Layout::Spread: return "Spread";
    case Layout::OnBorders: return "OnBorders";
    case Layout::SomeHuge: return "SomeHuge";
    case Layout::SomeFarOut: return "SomeFarOut";
    case Layout::Clustered: return "Clustered";
    }
    return "";
}

INSTANTIATE_TEST_SUITE_P(RandomScenes, SpatialGridScenes, testing::ValuesIn(kScenes),
                         [](const testing::TestParamInfo<Scene>& info) {
                             const Scene& s = info.param;
                             // Gives names such as Spread_seed3_items200. GoogleTest needs them
                             // unique and made of letters, digits and underscores; the seed,
                             // different in each scene, keeps them apart.
                             return std::string(LayoutName(s.layout)) + "_seed" + std::to_string(s.seed) + "_items" +
                                    std::to_string(s.items);
                         });

TEST(SpatialGridTest, ItemsWithoutNumbersAreOfferedToEveryQuery) {
    SpatialGrid grid(10);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    grid.SetPoint(0, nan, 0);
    grid.SetPoint(1, 5, 5);
    grid.SetPoint(2, 500, 500);
    std::vector<uint32_t> got;
    // Item 1 is about 7.07 away and within the radius, item 2 is far outside it. Item 0 has no
    // usable x, so it cannot be ruled out and is returned as well.
    got = grid.Query(0, 0, 10);
    EXPECT_EQ(got, (std::vector<uint32_t>{0, 1}));
    // Moving an item back into the cells takes it off the side list.
    grid.SetPoint(0, 1, 1);
    // All three items now have real positions and none is near (400, 400). Item 0 would still show
    // up here if it had stayed among those offered everywhere.
    got = grid.Query(400, 400, 10);
    EXPECT_TRUE(got.empty());
    // Item 0 at (1, 1) is about 1.41 away and found in its cell; item 1 at (5, 5) is beyond the
    // radius of 2.
    got = grid.Query(0, 0, 2);
    EXPECT_EQ(got, (std::vector<uint32_t>{0}));
}

TEST(SpatialGridTest, ANearWalkStopsWithoutOfferingFarItems) {
    // The grid must actually save work: with the nearest item a cell away, the far cluster is never
    // offered.
    SpatialGrid grid(10);
    grid.SetPoint(0, 3, 3);
    for (uint32_t i = 1; i <= 50; ++i) grid.SetPoint(i, 400 + static_cast<float>(i), 400);
    int offered = 0;
    grid.VisitNearest(0, 0, [&](uint32_t) {
        ++offered;
        // The distance of item 0, since 3 * 3 + 3 * 3 = 18. The nearest of the others is more than
        // 560 away, so the walk must end after this one offer.
        return std::sqrt(18.0f);
    });
    EXPECT_EQ(offered, 1);
}
