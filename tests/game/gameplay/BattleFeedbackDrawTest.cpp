#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/CoreEngine.h"
#include "game/core/StaticInstances.h"
#include "game/gameplay/space/Bullet.h"
#include "game/gameplay/space/EnemyCombatAircraft.h"
#include "game/gameplay/space/Level.h"
#include "game/gameplay/space/PlayerCombatAircraft.h"
#include "support/ShippedGameFixture.h"

using namespace skyace;
using testing_support::Rgb;

namespace {

// The shipped battle drawn in a real window: what a player sees of hits and kills.
class BattleFeedbackDrawTest : public testing_support::ShippedGameTest {
protected:
    void SetUp() override {
        ShippedGameTest::SetUp();
        for (auto* b : manager->Live("StartView")->GetComponentsInChildren<engine::Button>())
            if (b->gameObject().name == "Start") b->Press();
        for (int i = 0; i < 40; ++i) Frame();
        level = StaticInstances::GetInstance<CoreEngine>()->Entities().Get<Level>();
        ASSERT_NE(level, nullptr);
        ASSERT_NE(level->Player(), nullptr);
        ASSERT_FALSE(level->EnemyList().empty());
    }

    // The enemy put where the chase camera shows it well, beside and ahead of the player.
    EnemyCombatAircraft* EnemyInView() {
        EnemyCombatAircraft* enemy = level->EnemyList().front().get();
        engine::Transform& p = level->Player()->transform();
        enemy->transform().SetPosition(p.position() + p.forward() * 14.0f + p.right() * 6.0f);
        return enemy;
    }

    static bool IsFire(Rgb c) { return c.r > 200 && c.r >= c.b + 40; }
    // Warmer than the sea and not the land's green.
    static bool IsFireOrSmoke(Rgb c) { return c.r > c.b && c.g < c.r + 25; }

    // Pixels of a kind within `radius` pixels of where the world point is drawn.
    template <class Kind> int PixelsAround(engine::Vector3 world, int radius, Kind kind) {
        engine::Vector3 s = engine::Camera::Main()->WorldToScreenPoint(world);
        int cx = static_cast<int>(s.x), cy = height() - 1 - static_cast<int>(s.y);
        int n = 0;
        for (int y = std::max(0, cy - radius); y < std::min(height(), cy + radius); ++y)
            for (int x = std::max(0, cx - radius); x < std::min(width(), cx + radius); ++x)
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius && kind(At(x, y))) ++n;
        return n;
    }

    int LiveEffects(const std::string& name) {
        int n = 0;
        for (auto* ps : scene().FindObjectsOfType<engine::ParticleSystem>()) {
            engine::Transform* t = &ps->transform();
            while (t->parent() && t->gameObject().name != name) t = t->parent();
            if (t->gameObject().name.rfind(name, 0) == 0 && !ps->gameObject().IsDestroyScheduled()) ++n;
        }
        return n;
    }

    Level* level = nullptr;
};

} // namespace

TEST_P(BattleFeedbackDrawTest, AKillBurstsIntoAFireballThatTurnsToSmokeAndThenClears) {
    EnemyCombatAircraft* enemy = EnemyInView();
    // Both held still, so the camera keeps looking at the place of the kill.
    level->Player()->ApplyMove(false);
    enemy->ApplyMove(false);
    const engine::Vector3 at = enemy->transform().position();
    const int radius = GetParam() / 6;
    // The sea where the kill will be, without the flight view's markers and buttons over it.
    auto* hud = manager->Live("MainView")->GetComponent<engine::CanvasGroup>();
    ASSERT_NE(hud, nullptr);
    hud->alpha = 0;
    Frame();
    const int fireBefore = PixelsAround(at, radius, IsFire), burningBefore = PixelsAround(at, radius, IsFireOrSmoke);
    hud->alpha = 1;

    ShotInfo shot;
    shot.owner = Ref<Aircraft>(level->Player());
    shot.damage = 1e6f;
    enemy->ApplyImpact(shot);
    for (int i = 0; i < 8; ++i) Frame();
    Save("kill");
    const int fire = PixelsAround(at, radius, IsFire);
    EXPECT_GT(LiveEffects("AircraftExplosion"), 0);

    const int area = static_cast<int>(3.14f * radius * radius);
    EXPECT_GT(fire, fireBefore + area / 10) << "a fireball over a tenth of the region around the kill";

    for (int i = 0; i < 25; ++i) Frame(); // two thirds of a second after the kill
    EXPECT_GT(PixelsAround(at, radius, IsFireOrSmoke), burningBefore + area / 10) << "fire and smoke linger";

    for (int i = 0; i < 150; ++i) Frame();
    EXPECT_EQ(LiveEffects("AircraftExplosion"), 0) << "the effect clears itself";
}

TEST_P(BattleFeedbackDrawTest, ALockedEnemysArmourRingIsBoldAndClearOfTheSight) {
    EnemyCombatAircraft* enemy = EnemyInView();
    level->Player()->ApplyMove(false);
    enemy->ApplyMove(false);
    ShotInfo shot;
    shot.owner = Ref<Aircraft>(level->Player());
    shot.damage = enemy->TotalArmor() / 2;
    enemy->ApplyImpact(shot);
    for (int i = 0; i < 30; ++i) Frame(); // the sight has closed in, the hit's flash is over
    Save("armour");
    const engine::Vector3 at = enemy->transform().position();
    // Half the ring left, in the armour's red, a good dozen pixels thick on a phone's screen.
    auto armour = [](Rgb c) { return c.r > 200 && c.g < 120 && c.b < 100; };
    auto sight = [](Rgb c) { return c.r > 200 && c.g > 170 && c.b < 120; };
    const int scale = GetParam() / 540;
    EXPECT_GT(PixelsAround(at, 53 * scale, armour), 1200 * scale * scale);
    EXPECT_EQ(PixelsAround(at, 53 * scale, sight), 0) << "the sight stays outside the ring";
    EXPECT_GT(PixelsAround(at, 90 * scale, sight), 300 * scale * scale) << "and is there";
}

INSTANTIATE_TEST_SUITE_P(PhoneSizes, BattleFeedbackDrawTest, ::testing::Values(540));
