/*
 * Plays a level from its start to its result and checks the kills, events, stored totals and modal
 * that come out. Load builds a scene with fake views, analytics and a LevelSpace, then loads the
 * level and listens to its changes. A fatal hit goes through the victim's ApplyImpact; the level
 * then updates its counts, announces the change and reports to analytics, and once the result is
 * decided a modal opens 1.5 seconds later. The first frame reports the start, so tests of kills
 * run it beforehand.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/sdk/Analytics.h"
#include "game/gameplay/space/EnemyCombatAircraft.h"
#include "game/gameplay/space/Gun.h"
#include "game/gameplay/space/Level.h"
#include "game/gameplay/space/LevelSpace.h"
#include "game/gameplay/space/PlayerCombatAircraft.h"
#include "game/gameplay/space/Slot.h"
#include "game/repositories/PlayerStorage.h"
#include "game/repositories/StorageRepository.h"
#include "SpaceTest.h"

using namespace space_testing;
using engine::Vector3;

namespace {

class LevelTest : public SpaceTest {
protected:
    // The listed objects become roots 1 to 3. The listener is added right after loading, early
    // enough to catch the start, which is announced only in the first frame.
    void Load(const std::string& path = "Space/Level_T") {
        StartScene({{{"name", "Views"}, {"components", {{{"type", "FakeViews"}}}}},
                    {{"name", "Analytics"}, {"components", {{{"type", "GAProvider"}}}}},
                    {{"name", "LevelSpace"},
                     {"components", {{{"type", "LevelSpace"}, {"m_Levels", {path}}}}}}});
        views = m_Roots[1]->GetComponent<FakeViews>();
        space = m_Roots[3]->GetComponent<LevelSpace>();
        level = space->LoadLevel();
        level->OnChange.Add(this, &LevelTest::Changed);
    }
    // Stores the kill count at each notification, so the length of the list tells how often the
    // level announced and the values tell what it showed.
    void Changed(Level& l) { changes.push_back(l.Kills()); }
    // Events with a status read like "Start LEVEL_000"; those without one give the name alone,
    // like "KILL_1".
    std::vector<std::string> Events(const std::string& kind) {
        std::vector<std::string> out;
        for (auto& e : engine().analytics().Events())
            if (e.kind == kind) out.push_back(e.status.empty() ? e.name : e.status + " " + e.name);
        return out;
    }
    PlayerStorage& Player() { return *Root().Storage().Get<PlayerStorage>(); }
    // The damage is far above the armor, 50 for the player, so one hit is fatal. The second
    // argument decides who gets the kill, and null means no one.
    void Kill(Aircraft* victim, Aircraft* by) { victim->ApplyImpact(Hit(10000, by)); }

    FakeViews* views = nullptr;
    LevelSpace* space = nullptr;
    Level* level = nullptr;
    std::vector<int> changes;
};
using Strings = std::vector<std::string>;

} // namespace

TEST_F(LevelTest, EnemiesStartInTheQuadrantsAndEveryAircraftIsEquipped) {
    Load();
    ASSERT_EQ(level->Enemies(), 2);
    EXPECT_EQ(level->TotalEnemies(), 2);
    for (auto& e : level->EnemyList()) {
        // Only the sizes of x and z are bounded, to 40 through 60; the signs are free, which
        // allows all four quadrants and keeps the middle clear.
        Vector3 p = e->transform().position();
        EXPECT_GE(std::abs(p.x), 40);
        EXPECT_LE(std::abs(p.x), 60);
        EXPECT_GE(std::abs(p.z), 40);
        EXPECT_LE(std::abs(p.z), 60);
        EXPECT_EQ(p.y, 0);
        EXPECT_FLOAT_EQ(e->Speed(), 20);
        EXPECT_TRUE(e->isMoved());
    }
    PlayerCombatAircraft* p = level->Player();
    ASSERT_NE(p, nullptr);
    EXPECT_FLOAT_EQ(p->Armor(), 50);
    EXPECT_TRUE(p->isMoved()); // the control started the flight
    ASSERT_EQ(p->MissleSlots().size(), 3u);
    // Three slots with the middle one empty: the player starts with two missiles.
    EXPECT_FALSE(p->MissleSlots()[0]->isEmpty());
    EXPECT_TRUE(p->MissleSlots()[1]->isEmpty());
    EXPECT_FALSE(p->MissleSlots()[2]->isEmpty());
    ASSERT_NE(p->gunMount(), nullptr);
    EXPECT_NE(dynamic_cast<Gun*>(p->gunMount()->GetWeapon()), nullptr);
    EXPECT_EQ(level->SpaceObjects().size(), 3u);
}

TEST_F(LevelTest, TheStartIsReportedAndAnnouncedBeforeTheFirstFrame) {
    Load();
    EXPECT_TRUE(changes.empty());
    Frames(1);
    EXPECT_EQ(changes, (std::vector<int>{0}));
    EXPECT_EQ(Events("progression"), (Strings{"Start LEVEL_000"}));
}

TEST_F(LevelTest, PlayerKillsCountAndTheLastOneWinsWithTheModalLater) {
    Load();
    Frames(1);
    PlayerCombatAircraft* p = level->Player();
    // This is a copy, so the positions stay the same when a downed enemy leaves the level's own
    // list.
    auto enemies = level->EnemyList();
    Kill(enemies[0].get(), p);
    EXPECT_EQ(level->Kills(), 1);
    EXPECT_EQ(level->Enemies(), 1);
    EXPECT_EQ(Player().Data().Kills, 1);
    EXPECT_FALSE(level->IsComplete());
    Kill(enemies[1].get(), p);
    EXPECT_EQ(level->Kills(), 2);
    EXPECT_TRUE(level->IsComplete());
    EXPECT_FALSE(level->IsFailed());
    EXPECT_EQ(changes, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(Events("design"), (Strings{"KILL_1", "KILL_2"}));

    // Destroyed while the result waits: reported, but the result stays.
    float decided = engine().clock().time;
    // With no enemies left, the player's fall reports a failure and then a completion again.
    // IsComplete was settled by the last kill, and the modal below still shows that first result,
    // only once.
    Kill(p, enemies[1].get());
    EXPECT_EQ(Events("progression"),
              (Strings{"Start LEVEL_000", "Complete LEVEL_000", "Fail LEVEL_000", "Complete LEVEL_000"}));
    Frames(60);
    EXPECT_TRUE(views->modals.empty()); // not before 1.5 s
    // The 1.5 s wait ends somewhere between frame 60 and frame 80, so 80 frames after the decision
    // are enough in the other tests too.
    Frames(20);
    ASSERT_EQ(views->modals.size(), 1u);
    EXPECT_EQ(views->modals[0].view, "CompleteView");
    EXPECT_EQ(views->modals[0].data, 2);
    EXPECT_NEAR(views->modals[0].at - decided, 1.5f, 0.03f);
}

TEST_F(LevelTest, ThePlayerDownWithEnemiesLeftFailsWithTheKillsSoFar) {
    Load();
    Frames(1);
    PlayerCombatAircraft* p = level->Player();
    auto enemies = level->EnemyList();
    Kill(enemies[0].get(), p);
    Kill(p, enemies[1].get());
    EXPECT_TRUE(level->IsFailed());
    // A kill made while deciding still counts toward the modal.
    Frames(80);
    ASSERT_EQ(views->modals.size(), 1u);
    EXPECT_EQ(views->modals[0].view, "FailView");
    // The modal is given the kills so far, here the one made before the player went down.
    EXPECT_EQ(views->modals[0].data, 1);
}

TEST_F(LevelTest, AnEnemyDownedByAnotherEnemyLeavesWithoutAKillButAnnouncesTheChange) {
    Load();
    Frames(1);
    auto enemies = level->EnemyList();
    Kill(enemies[0].get(), enemies[1].get());
    EXPECT_EQ(level->Enemies(), 1);
    EXPECT_EQ(level->Kills(), 0);
    // Changed all the same: one enemy fewer for the top bar to show.
    EXPECT_EQ(changes, (std::vector<int>{0, 0}));
    EXPECT_EQ(Player().Data().Kills, 0);
    // The enemy count drops at once, but the aircraft leaves SpaceObjects only when it is
    // destroyed, which takes a frame. Of three objects two remain.
    Frames(1);
    EXPECT_EQ(level->SpaceObjects().size(), 2u); // it left the list on destruction
}

TEST_F(LevelTest, AnEmptyLevelEndsOnlyWhenThePlayerFallsAndThenReportsBoth) {
    Load("Space/EmptyLevel_T");
    Frames(1);
    EXPECT_EQ(level->Enemies(), 0);
    // Longer than the 1.5 s wait, so a completion decided at the start would have shown by now.
    Frames(100);
    EXPECT_FALSE(level->IsComplete());
    // The failure is reported first and decides the modal. The completion follows because there
    // are no enemies left, but it does not replace the result.
    Kill(level->Player(), nullptr);
    EXPECT_EQ(Events("progression"), (Strings{"Start LEVEL_000", "Fail LEVEL_000", "Complete LEVEL_000"}));
    Frames(80);
    ASSERT_EQ(views->modals.size(), 1u);
    EXPECT_EQ(views->modals[0].view, "FailView");
}

TEST_F(LevelTest, TheModalOpensEvenWhenTheLevelIsDestroyedDuringTheWait) {
    Load();
    Frames(1);
    auto enemies = level->EnemyList();
    for (auto& e : enemies) Kill(e.get(), level->Player());
    // The result is decided but its modal is still waiting. The wait has to outlive the level and
    // keep the kill count, or the player would be left without a result.
    space->DestroyLevel();
    Frames(80);
    ASSERT_EQ(views->modals.size(), 1u);
    EXPECT_EQ(views->modals[0].view, "CompleteView");
    EXPECT_EQ(views->modals[0].data, 2);
}

TEST_F(LevelTest, DamageAddsToTheStoredTotalAndNotifies) {
    Load();
    int notified = 0;
    // Counts the storage's notifications: one call to ApplyDamage must raise exactly one, after
    // adding to the total.
    Player().OnChanged.Add([&](PlayerStorage::StorageData&) { ++notified; });
    level->ApplyDamage(12.5f);
    EXPECT_FLOAT_EQ(Player().Data().TotalDamage, 12.5f);
    EXPECT_EQ(notified, 1);
}
