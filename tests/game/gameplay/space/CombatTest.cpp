/*
 * Exercises the fighting side of the aircraft: finding a target, mounting and launching missiles,
 * the player's costs and vibration feedback, and the target passed to the gun. Tests place
 * aircraft at chosen angles and distances around the origin and step frames so that the search
 * runs. SearchSpy counts the calls that set or drop a target, which the target alone would not
 * reveal. The player tests also read the loadout and shop stock that a launch changes.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/gameplay/space/CombatAircraft.h"
#include "game/gameplay/space/Gun.h"
#include "game/gameplay/space/Missle.h"
#include "game/gameplay/space/PlayerCombatAircraft.h"
#include "game/gameplay/space/Slot.h"
#include "game/repositories/PlayerStorage.h"
#include "game/repositories/ShopStorage.h"
#include "game/repositories/StorageRepository.h"
#include "SpaceTest.h"

using namespace space_testing;
using engine::Vector3;

namespace {

// Counts the target changes the search makes.
class SearchSpy : public CombatAircraft {
    SKY_TYPE(SearchSpy, CombatAircraft)
public:
    int applied = 0, cancelled = 0;
    void ApplyTarget(Aircraft* t) override {
        ++applied;
        CombatAircraft::ApplyTarget(t);
    }
    void CancelTarget() override {
        ++cancelled;
        CombatAircraft::CancelTarget();
    }
};

class CombatTest : public SpaceTest {
protected:
    void SetUp() override {
        SpaceTest::SetUp();
        // Spawn creates components by type name, so the engine has to know the spy before a test
        // asks for one.
        engine().types().Register<SearchSpy>();
    }
    // A combat aircraft at `degrees` off the +z axis (toward +x), `distance` away from the origin.
    CombatAircraft* Other(float degrees, float distance) {
        // The angle is measured from +z, so sine gives x and cosine gives z: 29 degrees at 50 is
        // about (24.2, 0, 43.7).
        float r = degrees * 3.14159265f / 180.0f;
        return Spawn<CombatAircraft>("CombatAircraft", {std::sin(r) * distance, 0, std::cos(r) * distance});
    }
};

} // namespace

TEST_F(CombatTest, TheSearchConeReachesHalfItsOpeningEitherSide) {
    struct Case {
        float degrees;
        bool found;
    };
    // The pairs 29 and 31 bracket the edge of the cone on each side; testing both signs catches a
    // search that reaches to one side only.
    for (Case c : {Case{29, true}, Case{31, false}, Case{-29, true}, Case{-31, false}, Case{0, true}}) {
        // Each case needs an empty scene, or the aircraft of the case before could be found
        // instead.
        Restart();
        StartScene();
        auto* self = Spawn<SearchSpy>("SearchSpy");
        CombatAircraft* other = Other(c.degrees, 50);
        Frames(1);
        EXPECT_EQ(self->Target() == other, c.found) << c.degrees << " degrees";
    }
}

TEST_F(CombatTest, TheNearestInTheConeWinsAndTheNextTakesOverWithoutACancel) {
    StartScene();
    auto* self = Spawn<SearchSpy>("SearchSpy");
    CombatAircraft* far = Other(5, 100);
    CombatAircraft* near = Other(-5, 80);
    Frames(3);
    EXPECT_EQ(self->Target(), near);
    EXPECT_EQ(self->applied, 1); // a target that stays nearest is not applied again
    // It stays 80 away and so is still the nearer one; only the angle, now 90 degrees, rules it
    // out.
    near->transform().SetPosition({80, 0, 0}); // out of the cone
    Frames(1);
    EXPECT_EQ(self->Target(), far);
    EXPECT_EQ(self->applied, 2);
    // Changing from one target straight to another counts as an apply only, so listeners to a
    // cancel see no gap.
    EXPECT_EQ(self->cancelled, 0);
    far->transform().SetPosition({-100, 0, 0});
    // Three frames without a target must still give a single cancel, not one per frame.
    Frames(3);
    EXPECT_EQ(self->Target(), nullptr);
    EXPECT_EQ(self->cancelled, 1);
}

TEST_F(CombatTest, MissilesFillTheMountsTheLoadoutNamesAndLaunchInMountOrder) {
    StartScene();
    auto* a = Spawn<CombatAircraft>("CombatAircraft");
    // The two empty names leave out the colour scheme and the gun. Slot names match mounts by
    // position, so the empty middle one keeps mount 1 free.
    a->ApplyParts("Space/Wing_T", "Space/Body_T", "Space/Tail_T", "", "",
                  {"Space/Missle_T", "", "Space/Missle_T"});
    ASSERT_EQ(a->MissleSlots().size(), 3u);
    EXPECT_FALSE(a->MissleSlots()[0]->isEmpty());
    EXPECT_TRUE(a->MissleSlots()[1]->isEmpty());
    EXPECT_EQ(a->MissleSlots()[2]->Missle, "Space/Missle_T");
    auto* mounted = dynamic_cast<Missle*>(a->MissleSlots()[0]->GetWeapon());
    ASSERT_NE(mounted, nullptr);
    EXPECT_EQ(mounted->Owner(), a);
    // The result is the index of the mount that fired, or -1 when none is left. Mount 1 is empty
    // and is passed over, so the next call gives 2.
    EXPECT_EQ(a->MissleLaunch(), 0);
    EXPECT_TRUE(mounted->isMoved());
    EXPECT_EQ(a->MissleLaunch(), 2);
    EXPECT_EQ(a->MissleLaunch(), -1);
    // No gun named, none mounted: the trigger does nothing.
    a->GunLaunch();
    a->StopGunLaunch();
}

TEST_F(CombatTest, ThePlayerPaysForEachMissileFromTheLoadoutAndTheShopStock) {
    StartScene();
    auto* p = Spawn<PlayerCombatAircraft>("PlayerCombatAircraft");
    auto& player = *Root().Storage().Get<PlayerStorage>();
    auto& shop = *Root().Storage().Get<ShopStorage>();
    p->ApplyParts(player.Data());
    // Taken after the parts are fitted, so only pulses from the launches count. The final check
    // expects two for three calls: the launch that finds nothing gives none.
    int pulses = engine().haptics().pulseCount;
    EXPECT_EQ(p->MissleLaunch(), 0);
    EXPECT_EQ(player.Data().Slots()[0], "");
    // The stock falls by one with each launch, from 2 to 1 to 0, and the loadout slot emptied is
    // the one whose index was returned.
    EXPECT_EQ(shop.GetPart("Space/Missle_T").CurrentCount, 1);
    EXPECT_EQ(engine().haptics().lastPulse, engine::HapticType::Light);
    EXPECT_EQ(p->MissleLaunch(), 2);
    EXPECT_EQ(player.Data().Slots()[2], "");
    EXPECT_EQ(shop.GetPart("Space/Missle_T").CurrentCount, 0);
    EXPECT_EQ(p->MissleLaunch(), -1); // nothing left: nothing paid
    EXPECT_EQ(shop.GetPart("Space/Missle_T").CurrentCount, 0);
    EXPECT_EQ(engine().haptics().pulseCount, pulses + 2);
}

TEST_F(CombatTest, ThePlayersHitsPulseByTheirShareOfTheFullArmourAndAreReported) {
    struct Case {
        float share;
        engine::HapticType pulse;
    };
    const Case cases[] = {{0.10f, engine::HapticType::Selection},
                          {0.20f, engine::HapticType::Light},
                          {0.50f, engine::HapticType::Medium},
                          {0.80f, engine::HapticType::Heavy}};
    for (const Case& c : cases) {
        Restart();
        StartScene();
        auto* p = Spawn<PlayerCombatAircraft>("PlayerCombatAircraft");
        // Sets the full armour to 100, so a share of 0.20 means 20 damage and a report of 80 left
        // out of 100. Even the largest hit leaves 20, so the aircraft survives every case.
        p->ApplyArmor(100);
        std::vector<std::pair<float, float>> reports;
        p->OnDamage.Add([&](float armor, float total) { reports.push_back({armor, total}); });
        p->ApplyImpact(Hit(c.share * 100));
        EXPECT_EQ(engine().haptics().lastPulse, c.pulse) << c.share;
        // Has to stop the test on failure, as the next lines index into the list.
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_FLOAT_EQ(reports[0].first, 100 - c.share * 100);
        EXPECT_FLOAT_EQ(reports[0].second, 100);
    }
}

TEST_F(CombatTest, ThePlayersBulletsCurveTowardItsTargetButTheGunKeepsItWhenCancelled) {
    StartScene();
    auto* p = Spawn<PlayerCombatAircraft>("PlayerCombatAircraft");
    p->ApplyParts("Space/Wing_T", "Space/Body_T", "Space/Tail_T", "", "Space/Gun_T", {});
    CombatAircraft* enemy = Other(10, 40);
    // The search runs during the frame; before it the aircraft has no target to hand to its gun.
    Frames(1);
    ASSERT_EQ(p->Target(), enemy);
    auto* gun = dynamic_cast<Gun*>(p->gunMount()->GetWeapon());
    EXPECT_EQ(gun->Target(), enemy);
    // Directly behind the player and so outside the cone, at the same distance of 40 as before.
    enemy->transform().SetPosition({0, 0, -40});
    Frames(1);
    EXPECT_EQ(p->Target(), nullptr);
    // Dropping the target clears it on the aircraft only. The gun holds its own pointer, which
    // stays set until another target is applied.
    EXPECT_EQ(gun->Target(), enemy);
}
