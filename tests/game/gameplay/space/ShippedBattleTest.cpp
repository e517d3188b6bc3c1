/*
 * Checks the shipped scene, levels and part templates against what the game code relies on, then
 * plays a real fight to test the reuse of pooled objects. The fixture loads the Game scene and
 * takes the level space from the core engine. Some tests load levels by index, look at the
 * aircraft built, destroy the level and run a frame before the next. Others read templates
 * straight from the assets and look their sounds up in the sound system, with no level loaded. The
 * last test leaves a level mid-fight and loads it again, following the same pooled objects across
 * both battles.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "game/core/CoreEngine.h"
#include "game/core/StaticInstances.h"
#include "game/gameplay/space/Bullet.h"
#include "game/gameplay/space/ColorBehaviour.h"
#include "game/gameplay/space/EnemyCombatAircraft.h"
#include "game/gameplay/space/Gun.h"
#include "game/gameplay/space/Level.h"
#include "game/gameplay/space/LevelSpace.h"
#include "game/gameplay/space/Missle.h"
#include "game/gameplay/space/PartAircraft.h"
#include "game/gameplay/space/PlayerCombatAircraft.h"
#include "game/gameplay/space/PlayerControl.h"
#include "game/gameplay/space/Slot.h"
#include "game/gameplay/ux/EnemyInfo.h"
#include "game/gameplay/ux/LaunchButton.h"
#include "game/repositories/GameBalance.h"
#include "game/repositories/PartsStorage.h"
#include "game/sound/SoundSystem.h"
#include "support/EngineFixture.h"

using namespace skyace;

// The game's own scene, levels and part models, as shipped.
class ShippedBattle : public testing_support::EngineTest {
protected:
    std::string AssetsDir() const override { return SKYACE_ASSETS_DIR; }
    void SetUp() override {
        EngineTest::SetUp();
        engine().LoadScene("Game");
        Frames(1);
        // The cast gives null if the world space is missing or of another class. Nothing is
        // asserted here, so each test that uses the space checks it first.
        space = dynamic_cast<LevelSpace*>(StaticInstances::GetInstance<CoreEngine>()->GetWorldSpace());
    }
    LevelSpace* space = nullptr;
};

TEST_F(ShippedBattle, EveryLevelBuildsItsAircraftAndTheEnemiesGrowInNumber) {
    ASSERT_NE(space, nullptr);
    ASSERT_GE(space->Levels().size(), 10u);
    // Carries the count from one level to the next. Equal counts pass, so the number of enemies
    // may stay level but may not drop.
    int previousEnemies = 0;
    for (int i = 0; i < static_cast<int>(space->Levels().size()); ++i) {
        SCOPED_TRACE(space->Levels()[static_cast<size_t>(i)]);
        Level* level = space->LoadLevel(i);
        ASSERT_NE(level, nullptr);
        EXPECT_GE(level->MapLength(), 40);
        EXPECT_GE(level->TotalEnemies(), previousEnemies);
        EXPECT_GE(level->TotalEnemies(), 1);
        previousEnemies = level->TotalEnemies();
        // Straight after loading no enemy has been lost yet, so the living and the total must
        // agree.
        EXPECT_EQ(level->Enemies(), level->TotalEnemies());
        PlayerCombatAircraft* player = level->Player();
        ASSERT_NE(player, nullptr);
        EXPECT_NE(player->GetComponentInParent<PlayerControl>(), nullptr);
        EXPECT_TRUE(player->isMoved());
        // The player and the enemies go through the same checks below, as both are combat
        // aircraft.
        std::vector<CombatAircraft*> all{player};
        for (auto& e : level->EnemyList()) all.push_back(e.get());
        for (CombatAircraft* a : all) {
            EXPECT_GT(a->Speed(), 10);
            EXPECT_GT(a->Armor(), 50);
            ASSERT_NE(a->gunMount(), nullptr);
            // The cast is null both for an empty mount and for a weapon that is not a gun, so one
            // check covers both.
            EXPECT_NE(dynamic_cast<Gun*>(a->gunMount()->GetWeapon()), nullptr);
            EXPECT_NE(a->GetComponentInChildren<engine::Collider>(), nullptr);
        }
        // A freshly loaded level registers its aircraft and nothing else as space objects; a
        // missing or doubled registration shows up here.
        EXPECT_EQ(level->SpaceObjects().size(), all.size());
        space->DestroyLevel();
        Frames(1);
    }
}

// Stars count the player's kills, so a level with fewer enemies than a star asks for can never light it.
TEST_F(ShippedBattle, EveryVictoryCanLightAStarAndTheLastLevelsAllThree) {
    ASSERT_NE(space, nullptr);
    // The first and last entries are used as the easiest and the hardest star, which holds as long
    // as the list is in rising order.
    const auto& stars = GameBalance::Instance().Stars();
    const int levels = static_cast<int>(space->Levels().size());
    for (int i = 0; i < levels; ++i) {
        SCOPED_TRACE(space->Levels()[static_cast<size_t>(i)]);
        Level* level = space->LoadLevel(i);
        ASSERT_NE(level, nullptr);
        EXPECT_GE(level->TotalEnemies(), stars.front());
        // The last two levels: with ten levels, indexes 8 and 9.
        if (i >= levels - 2) {
            EXPECT_GE(level->TotalEnemies(), stars.back());
        }
        space->DestroyLevel();
        Frames(1);
    }
}

// A newcomer's first battle: enemies with the starting gun and no missiles.
TEST_F(ShippedBattle, TheFirstLevelsEnemiesCarryNoMissiles) {
    ASSERT_NE(space, nullptr);
    Level* level = space->LoadLevel(0);
    ASSERT_NE(level, nullptr);
    // With an empty list the loop below would pass without having checked anything.
    ASSERT_FALSE(level->EnemyList().empty());
    for (const auto& enemy : level->EnemyList()) {
        ASSERT_NE(enemy.get(), nullptr);
        EXPECT_EQ(enemy->MissleCount(), 0);
    }
}

TEST_F(ShippedBattle, EveryCataloguePartHasATemplateOfItsKind) {
    auto* catalogue = StaticInstances::GetInstance<PartsStorage>();
    auto& assets = StaticInstances::GetInstance<CoreEngine>()->Assets();
    auto* sounds = StaticInstances::GetInstance<SoundSystem>();
    for (const auto& part : catalogue->parts) {
        SCOPED_TRACE(part.Name);
        // The category worked out from the part's name decides which checks apply. A part of a
        // kind not named below only needs a template under its own name.
        const std::string kind = PartsStorage::GetCategory(part.Name);
        engine::GameObject* t = assets.Get(part.Name);
        ASSERT_NE(t, nullptr);
        // These three kinds make up the airframe, so each must bring speed, armour and at least
        // one mesh of its own.
        if (kind == "Body" || kind == "Wing" || kind == "Tail") {
            auto* model = t->GetComponent<PartAircraft>();
            ASSERT_NE(model, nullptr);
            EXPECT_GT(model->Speed, 0);
            EXPECT_GT(model->Armor, 0);
            EXPECT_FALSE(model->m_Meshes.empty());
        }
        if (kind == "Body") {
            // Of the airframe parts only the body must hold a gun slot; the search covers its
            // children, so the slot may sit deeper in the model.
            EXPECT_NE(t->GetComponentInChildren<GunSlot>(true), nullptr);
        }
        if (kind == "Gun") {
            auto* gun = t->GetComponent<Gun>();
            ASSERT_NE(gun, nullptr);
            // The gun refers to its bullet as a template, so the bullet's sounds, hit effect and
            // collider are checked here, through the gun that fires it.
            Bullet* bullet = gun->gunSettings.bulletTemplate.get();
            ASSERT_NE(bullet, nullptr);
            EXPECT_TRUE(sounds->Has(bullet->m_Shoot));
            EXPECT_TRUE(sounds->Has(bullet->m_ShootImpact));
            EXPECT_NE(bullet->m_Explode.get(), nullptr);
            auto* c = bullet->GetComponent<engine::SphereCollider>();
            ASSERT_NE(c, nullptr);
            EXPECT_TRUE(c->isTrigger);
        }
        if (kind == "Missle") {
            auto* m = t->GetComponent<Missle>();
            ASSERT_NE(m, nullptr);
            EXPECT_NE(m->missleSettings.tailEffect.get(), nullptr);
            EXPECT_NE(m->missleSettings.explosionEffect.get(), nullptr);
            EXPECT_TRUE(sounds->Has(m->missleSettings.LaunchSound));
            EXPECT_TRUE(sounds->Has(m->missleSettings.ExplosiondSound));
            // The missile's turn rate climbs to its full value over focusTime: with 1 second it
            // steers at half rate after 0.5. The climb must not outlast destroyDelay; equal values
            // pass.
            EXPECT_LE(m->missleSettings.focusTime, m->missleSettings.destroyDelay);
        }
        if (kind == "Color") {
            EXPECT_NE(t->GetComponent<ColorBehaviour>(), nullptr);
        }
    }
    // Fetched by its own name, apart from the catalogue loop.
    auto* enemy = assets.Get<EnemyCombatAircraft>("EnemyCombatAircraft");
    ASSERT_NE(enemy, nullptr);
    EXPECT_TRUE(sounds->Has(enemy->m_Death));
    EXPECT_FALSE(enemy->AvoidCurve().Keys().empty());
}

TEST_F(ShippedBattle, TheFlightViewsFeedbackSoundsAreInTheSoundTable) {
    auto& assets = StaticInstances::GetInstance<CoreEngine>()->Assets();
    auto* sounds = StaticInstances::GetInstance<SoundSystem>();
    auto* marker = assets.Get<EnemyInfo>("EnemyInfo");
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(sounds->Has(marker->m_HitSound));
    // The templates are read directly, so no view is opened and no level is needed.
    engine::GameObject* view = assets.Get("MainView");
    ASSERT_NE(view, nullptr);
    auto* missle = view->GetComponentInChildren<MissleLaunchButton>(true);
    ASSERT_NE(missle, nullptr);
    EXPECT_TRUE(sounds->Has(missle->m_EmptySound));
    EXPECT_NE(missle->m_Count.get(), nullptr);
}

// A fight recycles its bullets, hit effects and sounds; leaving the level mid-fight must leave none
// of the kept ones in play, on screen or sounding, and the next battle uses them as new.
TEST_F(ShippedBattle, ALevelLeftMidFightLeavesNoKeptCopyInPlayAndTheNextBattleReusesThem) {
    ASSERT_NE(space, nullptr);
    // Taken once for the whole test: the pool belongs to the scene, which stays loaded while
    // levels come and go.
    const engine::TemplatePool& pool = scene().pool();
    // Run at each stage of the test. It looks through the whole tree under each kept copy, since a
    // collider, sound or component left running on a child would do as much harm as one on the
    // root. With nothing kept it passes without checking, hence the KeptCount assertion before its
    // first use.
    auto expectNothingKeptInPlay = [&] {
        pool.ForEachKept([](const engine::GameObject& g) {
            SCOPED_TRACE(g.name);
            EXPECT_TRUE(g.IsTemplate()) << "a kept copy is still in the scene";
            EXPECT_FALSE(g.activeInHierarchy());
            for (const auto* collider : g.GetComponentsInChildren<engine::Collider>(true))
                EXPECT_FALSE(collider->InWorld()) << "a kept copy can still be hit";
            for (const auto* source : g.GetComponentsInChildren<engine::AudioSource>(true))
                EXPECT_FALSE(source->isPlaying()) << "a kept copy is still sounding";
            for (const auto* c : g.GetComponentsInChildren<engine::Component>(true))
                EXPECT_FALSE(c->isActiveAndEnabled()) << c->TypeName() << " is still driven by the scene";
        });
    };
    const int last = static_cast<int>(space->Levels().size()) - 1;
    Level* level = space->LoadLevel(last);
    ASSERT_NE(level, nullptr);
    // Frames of 0.02 seconds, so 400 of them are the eight seconds named in the message below.
    Frames(400);
    ASSERT_GT(pool.KeptCount(), 0u) << "eight seconds of the last level recycled nothing";
    // Bullets must still be flying when the level is destroyed, otherwise the teardown would meet
    // no object in use.
    EXPECT_FALSE(scene().FindObjectsOfType<Bullet>().empty()) << "the fight stopped before the level was left";
    expectNothingKeptInPlay();

    space->DestroyLevel();
    Frames(1);
    // The search finds only bullets in play: kept ones do not show up in it, though the pool still
    // holds them.
    EXPECT_TRUE(scene().FindObjectsOfType<Bullet>().empty());
    expectNothingKeptInPlay();

    // Noted after the teardown and before the reload, so a bullet found here later must come from
    // the first battle. The pointers are only compared, never followed.
    std::set<const engine::GameObject*> kept;
    pool.ForEachKept([&](const engine::GameObject& g) { kept.insert(&g); });
    level = space->LoadLevel(last);
    ASSERT_NE(level, nullptr);
    Frames(200);
    auto bullets = scene().FindObjectsOfType<Bullet>();
    // One bullet from the first battle is enough, as the new battle may also use copies made
    // since.
    EXPECT_TRUE(std::any_of(bullets.begin(), bullets.end(), [&](Bullet* b) { return kept.count(&b->gameObject()) > 0; }))
        << "the new battle built new bullets while kept ones waited";
    // Adds up the armour lost by both sides, 5 for an aircraft down from 50 to 45. Enemies whose
    // reference has gone null are skipped, so the sum covers only aircraft still there.
    float damage = 0;
    for (auto& e : level->EnemyList())
        if (EnemyCombatAircraft* enemy = e.get()) damage += enemy->TotalArmor() - enemy->Armor();
    if (PlayerCombatAircraft* player = level->Player()) damage += player->TotalArmor() - player->Armor();
    EXPECT_GT(damage, 0) << "recycled bullets hit nothing";
    expectNothingKeptInPlay();
}
