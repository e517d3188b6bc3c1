/*
 * Checks the two halves of the shop's stat display: a bar that limits what it shows to the range 0
 * to 1, and the arithmetic that turns a loadout into speed, armour, power and reaction. The
 * fixture loads one ShopItemBar for the first half. The second hands a small catalogue and a
 * loadout of part names to AircraftStats::Of, whose results may lie outside 0 to 1.
 */
#include <gtest/gtest.h>

#include <limits>

#include "game/gameplay/shop/AircraftStats.h"
#include "game/gameplay/shop/ShopItemBar.h"
#include "game/repositories/PlayerStorage.h"
#include "support/EngineFixture.h"

using namespace skyace;

namespace {
class StatBarsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto objs = LoadObjects(nlohmann::json::array(
            {{{"name", "Bar"},
              {"components", {{{"type", "ShopItemBar"}, {"_internalSettings", {{"bar", {{"ref", "fill"}, {"component", "Image"}}}}}}}},
              {"children", {{{"name", "Fill"}, {"id", "fill"}, {"components", {{{"type", "RectTransform"}}, {{"type", "Image"}}}}}}}}}));
        bar = objs[0]->GetComponent<ShopItemBar>();
    }
    static PartsStorage::PartData Part(const std::string& name, float speed, float react, float armor, float power) {
        PartsStorage::PartData p;
        p.Name = name;
        p.Speed = speed;
        p.React = react;
        p.Armor = armor;
        p.Power = power;
        return p;
    }
    ShopItemBar* bar = nullptr;
};
} // namespace

TEST_F(StatBarsTest, ABarClampsItsValueToItsFill) {
    // NaN is unequal to everything, itself included, so it can slip through ordinary comparisons;
    // the last case wants it shown as an empty bar.
    const std::pair<float, float> cases[] = {{-0.2f, 0}, {0, 0}, {0.45f, 0.45f}, {1, 1}, {1.3f, 1},
                                             {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (auto [value, fill] : cases) {
        SCOPED_TRACE(value);
        bar->ApplyValue(value);
        EXPECT_FLOAT_EQ(bar->Value(), fill);
    }
}

TEST_F(StatBarsTest, TheLoadoutArithmetic) {
    PartsStorage catalogue;
    // The body, tail and wing average to speed (0.3 + 0.6 + 0.9) / 3 = 0.6 and armour (0.2 + 0.2 +
    // 0.5) / 3 = 0.3. These two results hold in every case below, whatever the gun and missiles
    // are.
    catalogue.parts = {Part("Body_0", 0.3f, 0.2f, 0.2f, 0), Part("Tail_0", 0.6f, 0.3f, 0.2f, 0),
                       Part("Wing_0", 0.9f, 0.4f, 0.5f, 0), Part("Gun_0", 0, 0.2f, 0, 0.4f),
                       Part("Gun_9", 0, 0.9f, 0, 0.1f), Part("Missle_0", 0, 0.4f, 0, 0.8f),
                       Part("Missle_9", 0, -2, 0, -2)};
    catalogue.Initialize();
    struct Case {
        const char* what;
        std::string gun;
        std::vector<std::string> slots;
        // Power is the gun's plus the missiles', over gun + filled slots: (0.4 + 0.8) / 2 = 0.6
        // for one missile. An empty slot counts in neither part.
        float power, react;
    } cases[] = {
        // React: the body/tail/wing average 0.3 plus the gun's and the missiles', over gun + filled slots.
        {"no missile", "Gun_0", {"", "", ""}, 0.4f, 0.3f + 0.2f},
        {"one missile", "Gun_0", {"", "Missle_0", ""}, (0.4f + 0.8f) / 2, (0.3f + 0.2f + 0.4f) / 2},
        {"one missile in two slots", "Gun_0", {"Missle_0", "", "Missle_0"}, (0.4f + 1.6f) / 3, (0.3f + 0.2f + 0.8f) / 3},
        {"a reaction sum above one", "Gun_9", {"", "", ""}, 0.1f, 1.2f},
        {"negative stats", "Gun_0", {"Missle_9", ""}, (0.4f - 2) / 2, (0.5f - 2) / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerStorage::StorageData loadout;
        loadout.SetBody("Body_0");
        loadout.SetTail("Tail_0");
        loadout.SetWings("Wing_0");
        loadout.SetGun(c.gun);
        loadout.SetSlots(c.slots);
        // Nothing is clamped at this stage: the cases expect a reaction of 1.2 and a power of -0.8
        // unchanged.
        AircraftStats s = AircraftStats::Of(loadout, catalogue);
        EXPECT_FLOAT_EQ(s.Speed, 0.6f);
        EXPECT_FLOAT_EQ(s.Armor, 0.3f);
        EXPECT_FLOAT_EQ(s.Power, c.power);
        EXPECT_FLOAT_EQ(s.React, c.react);
    }
    PlayerStorage::StorageData unknown;
    // A name the catalogue lacks must throw, not count as a part with zero stats.
    unknown.SetTail("Tail_7");
    EXPECT_THROW(AircraftStats::Of(unknown, catalogue), KeyNotFoundError);
}
