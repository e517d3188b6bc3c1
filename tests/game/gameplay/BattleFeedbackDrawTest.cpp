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
#include "game/gameplay/space/Missle.h"
#include "game/gameplay/space/PlayerCombatAircraft.h"
#include "game/repositories/PlayerStorage.h"
#include "game/repositories/ShopStorage.h"
#include "support/ShippedGameFixture.h"

using namespace skyace;
using testing_support::Rgb;

namespace {

// The shipped battle drawn in a real window: what a player sees of hits and kills.
class BattleFeedbackDrawTest : public testing_support::ShippedGameTest {
protected:
    void SetUp() override {
        ShippedGameTest::SetUp();
        auto& core = *StaticInstances::GetInstance<CoreEngine>();
        core.Storage().Get<ShopStorage>()->GetPart("Missle_0").CurrentCount = 1;
        core.Storage().Get<PlayerStorage>()->ApplyMissle(0, "Missle_0");
        for (auto* b : manager->Live("StartView")->GetComponentsInChildren<engine::Button>())
            if (b->gameObject().name == "Start") b->Press();
        for (int i = 0; i < 40; ++i) Frame();
        level = StaticInstances::GetInstance<CoreEngine>()->Entities().Get<Level>();
        ASSERT_NE(level, nullptr);
        ASSERT_NE(level->Player(), nullptr);
        ASSERT_FALSE(level->EnemyList().empty());
    }

    // The enemy put where the chase camera shows it well, beside and ahead of the player.
    EnemyCombatAircraft* EnemyInView(float ahead = 14) {
        EnemyCombatAircraft* enemy = level->EnemyList().front().get();
        engine::Transform& p = level->Player()->transform();
        enemy->transform().SetPosition(p.position() + p.forward() * ahead + p.right() * 6.0f);
        return enemy;
    }
    engine::Vector2 OnScreen(engine::Vector3 world) {
        engine::Vector3 s = engine::Camera::Main()->WorldToScreenPoint(world);
        return {s.x, height() - 1 - s.y};
    }

    static bool IsFire(Rgb c) { return c.r > 200 && c.r >= c.b + 40; }
    // Warmer than the sea and not the land's green.
    static bool IsFireOrSmoke(Rgb c) { return c.r > c.b && c.g < c.r + 25; }

    // Pixels of a kind within `radius` pixels of where the world point is drawn.
    template <class Kind> int PixelsAround(engine::Vector3 world, int radius, Kind kind) {
        engine::Vector2 s = OnScreen(world);
        int cx = static_cast<int>(s.x), cy = static_cast<int>(s.y);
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
    // The enemy out of the way too: a sand or red colour scheme would count as fire.
    hud->alpha = 0;
    enemy->transform().SetPosition(at + engine::Vector3(0, 0, 500));
    Frame();
    const int fireBefore = PixelsAround(at, radius, IsFire), burningBefore = PixelsAround(at, radius, IsFireOrSmoke);
    hud->alpha = 1;
    enemy->transform().SetPosition(at);
    Frame();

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

TEST_P(BattleFeedbackDrawTest, AMissileLeavesATrailFromTheLaunchToWhereItIs) {
    EnemyCombatAircraft* enemy = EnemyInView(32);
    level->Player()->ApplyMove(false);
    enemy->ApplyMove(false);
    Frame(); // locked on
    ASSERT_EQ(level->Player()->MissleLaunch(), 0);
    Missle* missle = scene().FindObjectOfType<Missle>();
    ASSERT_NE(missle, nullptr);
    std::vector<engine::Vector3> path;
    for (int i = 0; i < 25; ++i) {
        Frame();
        path.push_back(missle->transform().position());
    }
    ASSERT_TRUE(missle->IsAlive() && !missle->IsDisposed()) << "still on its way";
    Save("missile");
    ASSERT_GT(glm::distance(OnScreen(path.front()), OnScreen(path.back())), 100.0f);
    // Where it went, but for its first and last few frames, the smoke is there to follow: whitish
    // over the blue sea.
    int samples = 0, smoke = 0;
    for (size_t i = 3; i + 3 < path.size(); ++i, ++samples) {
        engine::Vector2 p = OnScreen(path[i]);
        bool white = false;
        for (int dy = -5; dy <= 5 && !white; ++dy)
            for (int dx = -5; dx <= 5 && !white; ++dx) {
                Rgb c = At(static_cast<int>(p.x) + dx, static_cast<int>(p.y) + dy);
                white = c.r > 170 && c.g > 180 && c.b > 190;
            }
        smoke += white ? 1 : 0;
    }
    EXPECT_GE(smoke, samples * 8 / 10) << smoke << " of " << samples << " points along the way";
}

TEST_P(BattleFeedbackDrawTest, ABulletHitThrowsSparksThatTheAircraftDoesNotHide) {
    EnemyCombatAircraft* enemy = EnemyInView();
    PlayerCombatAircraft* player = level->Player();
    player->ApplyMove(false);
    enemy->ApplyMove(false);
    enemy->transform().SetPosition(player->transform().position() + player->transform().forward() * 18.0f);
    auto* hud = manager->Live("MainView")->GetComponent<engine::CanvasGroup>();
    hud->alpha = 0; // the ring's own flash is not what is looked for
    Frame();
    const engine::Vector3 at = enemy->transform().position();
    auto hot = [](Rgb c) { return c.r > 230 && c.g > 190 && c.b > 110; };
    const int before = PixelsAround(at, 40, hot);

    player->GunLaunch();
    const float full = enemy->Armor();
    for (int i = 0; i < 100 && enemy->Armor() == full; ++i) Frame();
    player->StopGunLaunch();
    ASSERT_LT(enemy->Armor(), full) << "a bullet hit";
    Frame();
    Save("hit");
    EXPECT_GT(PixelsAround(at, 40, hot), before + 40) << "white-hot sparks over the aircraft";
}

INSTANTIATE_TEST_SUITE_P(PhoneSizes, BattleFeedbackDrawTest, ::testing::Values(540));
