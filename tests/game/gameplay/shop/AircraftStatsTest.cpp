/*
 * Checks how a loadout's parts turn into the hangar's four stats, and how a stat bar limits the
 * value it draws. The fixture builds a small parts catalogue in code, and the loadout tests pass
 * AircraftStats::Of a loadout together with that catalogue. Those loadouts differ only in their
 * slots, so speed and armour stay fixed while power and react show how missiles enter the average.
 * The bar is tested apart from the arithmetic, on an object loaded from JSON.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/gameplay/shop/AircraftStats.h"
#include "game/gameplay/shop/ShopItemBar.h"
#include "game/repositories/PlayerStorage.h"
#include "game/repositories/RepositoryTestSupport.h"
#include "support/EngineFixture.h"

using namespace skyace;
using nlohmann::json;
using testing_support::MakeAsset;

namespace {

json Part(const std::string& name, float speed, float react, float armor, float power) {
    return {{"Name", name}, {"Speed", speed}, {"React", react}, {"Armor", armor}, {"Power", power}};
}

class AircraftStatsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Body_0, Tail_0, Wing_0 and Gun_0 are the parts a loadout names when nothing but its
        // slots has been set, so they must stay in this catalogue.
        parts = MakeAsset<PartsStorage>({{"parts", json::array({
                                                       Part("Body_0", 0.3f, 0.3f, 0.2f, 0),
                                                       Part("Tail_0", 0.6f, 0.3f, 0.2f, 0),
                                                       Part("Wing_0", 0.9f, 0.3f, 0.5f, 0),
                                                       Part("Gun_0", 0, 0.2f, 0, 0.4f),
                                                       Part("Missle_0", 0, 0.4f, 0, 0.8f),
                                                       Part("Weird_0", -0.5f, 2, -1, 3),
                                                   })}});
        parts->Initialize();
    }
    // Leaves body, tail, wings and gun as a fresh PlayerStorageData has them. An empty string in
    // the list is an empty slot.
    PlayerStorageData Loadout(std::vector<std::string> slots) {
        PlayerStorageData d;
        d.SetSlots(std::move(slots));
        return d;
    }
    std::unique_ptr<PartsStorage> parts;
};

} // namespace

TEST_F(AircraftStatsTest, BarsAverageThePartsTheWayTheHangarShowsThem) {
    struct Case {
        std::vector<std::string> slots;
        float power, react;
    } cases[] = {
        // No missile: the gun alone for Power; React is the airframe average plus the gun's.
        {{"", "", ""}, 0.4f, 0.3f + 0.2f},
        // One filled slot: divided by the gun and that slot.
        {{"", "Missle_0", ""}, (0.4f + 0.8f) / 2, (0.3f + 0.2f + 0.4f) / 2},
        // The same missile twice counts twice.
        {{"Missle_0", "Missle_0", ""}, (0.4f + 1.6f) / 3, (0.3f + 0.2f + 0.8f) / 3},
    };
    // Empty slots add nothing to the sum or the divisor. In the last case two filled slots and the
    // gun divide by 3: power is 2.0 / 3 and react 1.3 / 3, where the airframe's 0.3 joins the sum
    // without raising the divisor.
    for (const Case& c : cases) {
        AircraftStats s = AircraftStats::Of(Loadout(c.slots), *parts);
        // Speed is (0.3 + 0.6 + 0.9) / 3 and armour (0.2 + 0.2 + 0.5) / 3, from body, tail and
        // wings, whatever the slots hold.
        EXPECT_FLOAT_EQ(s.Speed, 0.6f);
        EXPECT_FLOAT_EQ(s.Armor, 0.3f);
        EXPECT_FLOAT_EQ(s.Power, c.power);
        EXPECT_FLOAT_EQ(s.React, c.react);
    }
}

TEST_F(AircraftStatsTest, BarsClampWhatTheArithmeticGives) {
    // A bar bound to an image through its authored settings.
    auto objects = LoadObjects(json::array({{{"name", "Bar"},
                                             {"id", "bar"},
                                             {"components", {{{"type", "Image"}},
                                                             {{"type", "ShopItemBar"},
                                                              {"_internalSettings", {{"bar", {{"ref", "bar"}, {"component", "Image"}}}}}}}}}}));
    auto* item = objects[0]->GetComponent<ShopItemBar>();
    auto* image = objects[0]->GetComponent<engine::Image>();
    // One value below the range, one inside it and one above: the ends stop at 0 and 1, and 0.45
    // passes unchanged.
    for (auto [value, shown] : {std::pair{-0.2f, 0.0f}, {0.45f, 0.45f}, {1.3f, 1.0f}}) {
        item->ApplyValue(value);
        EXPECT_FLOAT_EQ(image->fillAmount, shown) << value;
    }
}

TEST_F(AircraftStatsTest, APartMissingFromTheCatalogueFailsTheLookup) {
    // A filled slot has to resolve in the catalogue; the unknown name throws and is not skipped
    // like an empty slot.
    PlayerStorageData d = Loadout({"Missle_9"});
    EXPECT_THROW(AircraftStats::Of(d, *parts), KeyNotFoundError);
}
