/*
 * Checks the flight view against the battle behind it: the counters, the kill labels, the damage
 * flash, the stick, and what is left when the view is popped. Each test enters through Fly and
 * takes the level from LevelSpace. Aircraft are damaged with a Hit whose owner decides whether the
 * player is credited, and the view is mostly read straight after the impact, with no frame
 * between, so its fields must be updated within that call.
 */
#include <gtest/gtest.h>

#include "engine/ui/AnimationController.h"
#include "game/gameplay/space/Joystick.h"
#include "game/gameplay/ux/PlayerInfo.h"
#include "game/gameplay/ux/ResultView.h"
#include "FlightHud.h"

using namespace ux_testing;

namespace {

class MainViewTest : public FlightHud {
protected:
    // Aims at the front of the list, so repeated calls rely on a downed enemy having left it. The
    // assertion ends only this helper on failure, not the test that called it.
    void KillOne(Level& level) {
        ASSERT_FALSE(level.EnemyList().empty());
        Kill(level.EnemyList().front().get());
    }
    // Reads each label's own active flag, which says nothing of its parent; the test of the label
    // sequence checks the parent separately.
    static std::vector<bool> LabelsShown(MainView& view) {
        std::vector<bool> shown;
        for (auto& l : view.labelKills) shown.push_back(l->activeSelf());
        return shown;
    }
};

} // namespace

TEST_F(MainViewTest, TheFirstFrameLoadsTheLevelAndFillsTheCounters) {
    MainView* view = Fly(1);
    ASSERT_NE(view, nullptr);
    Level* level = CurrentLevel();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(view->CurrentLevel(), level);
    EXPECT_EQ(view->m_KillsField->text, "0");
    EXPECT_EQ(view->m_TargetField->text, std::to_string(level->Enemies()));
    EXPECT_EQ(level->Enemies(), 4);
    EXPECT_EQ(LabelsShown(*view), std::vector<bool>(view->labelKills.size(), false));
    EXPECT_FLOAT_EQ(view->m_DamageScreen->color.a, 0);
}

TEST_F(MainViewTest, EachKillReplaysItsLabelAndPastTheLastNoneIsShown) {
    MainView* view = Fly(1); // four enemies
    // Three labels for four enemies, so that the fourth kill goes past the last label.
    view->labelKills.resize(3);
    Level* level = CurrentLevel();
    const std::vector<std::vector<bool>> expected = {
        {true, false, false}, {false, true, false}, {false, false, true}, {false, false, false}};
    // Row k is the state after kill k + 1. With k = 1 the second label shows, the kills read 2 and
    // the target reads 3 - 1 = 2. The last row has k = 3, so the unsigned subtraction ends at 0
    // and does not wrap.
    for (size_t k = 0; k < expected.size(); ++k) {
        SCOPED_TRACE(k + 1);
        KillOne(*level);
        EXPECT_EQ(LabelsShown(*view), expected[k]);
        EXPECT_EQ(view->m_KillsField->text, std::to_string(k + 1));
        EXPECT_EQ(view->m_TargetField->text, std::to_string(3 - k));
        EXPECT_TRUE(view->labelKills[0]->Parent()->activeSelf());
    }
}

TEST_F(MainViewTest, AnEnemyShotDownByAnotherLeavesOneEnemyFewerOnTheBarAndNoKill) {
    MainView* view = Fly(1); // four enemies
    Level* level = CurrentLevel();
    ASSERT_GE(level->EnemyList().size(), 2u);
    EnemyCombatAircraft* shooter = level->EnemyList()[0].get();
    EnemyCombatAircraft* victim = level->EnemyList()[1].get();
    // The owner of the hit is another enemy, so the level loses an aircraft while the player's
    // kills stay at 0.
    victim->ApplyImpact(Hit(1e6f, shooter));
    EXPECT_EQ(view->m_KillsField->text, "0");
    EXPECT_EQ(view->m_TargetField->text, std::to_string(level->Enemies()));
    EXPECT_EQ(level->Enemies(), 3);
    // The player's kill after it counts on both.
    Kill(level->EnemyList().front().get());
    EXPECT_EQ(view->m_KillsField->text, "1");
    // Of four enemies one fell to the shooter and one to the player, so 2 remain with 1 kill. The
    // two counters need not add up to the starting number.
    EXPECT_EQ(view->m_TargetField->text, "2");
}

TEST_F(MainViewTest, EnemiesDownedByOthersLeaveTheCountAndReplayNoLabel) {
    MainView* view = Fly(6);
    Level* level = CurrentLevel();
    const int start = level->Enemies();
    // The steps below down four enemies, one each.
    ASSERT_GE(start, 4);
    const std::vector<bool> none(view->labelKills.size(), false);
    std::vector<bool> first = none;
    first[0] = true;
    enum class By { Player, OtherEnemy, Nothing };
    struct Step {
        const char* what;
        By by;
        const char* kills;
        // Refers to one of the two vectors above, which outlive the steps.
        const std::vector<bool>& labels;
    };
    const Step steps[] = {
        {"another enemy's weapon", By::OtherEnemy, "0", none},
        {"the player", By::Player, "1", first},
        {"another enemy's weapon after a kill", By::OtherEnemy, "1", first},
        {"a collision, with no weapon", By::Nothing, "1", first},
    };
    int left = start;
    auto down = [&](By by) {
        // A copy, so enemies leaving the level's list during the impact do not disturb this one.
        auto enemies = level->EnemyList();
        ASSERT_FALSE(enemies.empty());
        // The killer comes from the back of the list and the victim from the front. Starting from
        // four or more, at least two are alive at each step that uses another enemy, so they are
        // different aircraft.
        Aircraft* killer = by == By::Player       ? static_cast<Aircraft*>(Player())
                           : by == By::OtherEnemy ? static_cast<Aircraft*>(enemies.back().get())
                                                  : nullptr;
        enemies.front()->ApplyImpact(Hit(1e6f, killer));
        --left;
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        auto* label = view->labelKills[0]->GetComponent<engine::AnimationController>();
        ASSERT_NE(label, nullptr);
        // The label's clock before the kill. A replay would set it back, so a smaller value
        // afterwards gives the replay away. The player's own kill is left out of that check
        // because it is meant to start the label.
        float played = label->time();
        down(s.by);
        EXPECT_EQ(view->m_KillsField->text, s.kills);
        EXPECT_EQ(view->m_TargetField->text, std::to_string(left));
        EXPECT_EQ(LabelsShown(*view), s.labels);
        if (s.by != By::Player) {
            EXPECT_GE(label->time(), played) << "the last kill's label was replayed";
        }
        // Lets the label's clock move on, so that a restart in the next step can be told from no
        // restart.
        Seconds(0.2f);
    }
    // The rest collide: the victory shows no enemy left.
    while (left > 0) down(By::Nothing);
    EXPECT_EQ(view->m_TargetField->text, "0");
    // The level counts as complete although only one of the enemies fell to the player.
    EXPECT_TRUE(level->IsComplete());
    EXPECT_FALSE(level->IsFailed());
}

TEST_F(MainViewTest, TheStickTakesTouchesOnItsAreaButNoneTheResultModalCatches) {
    using engine::PointerPhase;
    Fly(0);
    auto* stick = Core().Entities().Get<DynamicJoystick>();
    ASSERT_NE(stick, nullptr);
    engine::GameObject* ring = &stick->background->gameObject();
    int reports = 0;
    // Counts the stick's reports, so that the second half can show that covered touches cause
    // none.
    stick->OnChange.Add([&](Vector2) { ++reports; });
    const engine::RectTransform::Rect area = stick->GetComponent<engine::RectTransform>()->WorldRect();
    // A point 30% of the way in from the area's minimum corner on both axes.
    const Vector2 thumb = area.min() + area.size() * 0.3f;

    // Nothing over the steering area: the ring appears under the thumb and follows it at once.
    Pointer(PointerPhase::Down, thumb);
    EXPECT_TRUE(ring->activeSelf());
    EXPECT_TRUE(stick->IsHeld());
    Pointer(PointerPhase::Move, thumb + Vector2(4, 0)); // under the UI's drag threshold
    Pointer(PointerPhase::Move, thumb + Vector2(400, 0));
    EXPECT_GT(Player()->direction.x, 0.9f);
    Pointer(PointerPhase::Up, thumb + Vector2(400, 0));
    EXPECT_FALSE(ring->activeSelf());
    EXPECT_FALSE(stick->IsHeld());

    // The result modal over the battle: its backdrop and its buttons take every touch.
    vm().Modal("CompleteView", 1);
    Seconds(1);
    auto* modal = vm().GetModal<CompleteView>();
    ASSERT_NE(modal, nullptr);
    const Vector2 collect = Child(*modal, "Collect")->GetComponent<engine::RectTransform>()->WorldRect().center();
    // The button must lie inside the steering area; otherwise the press on it below would miss the
    // stick anyway and prove nothing.
    ASSERT_TRUE(area.Contains(collect));
    // Steering above has already raised the count, so the later check compares with this value and
    // not with zero.
    const int steered = reports;
    Pointer(PointerPhase::Down, thumb);
    Pointer(PointerPhase::Move, thumb + Vector2(0, -400));
    EXPECT_FALSE(ring->activeSelf());
    EXPECT_FALSE(stick->IsHeld());
    Pointer(PointerPhase::Up, thumb + Vector2(0, -400));
    Pointer(PointerPhase::Down, collect);
    EXPECT_FALSE(ring->activeSelf());
    EXPECT_FALSE(stick->IsHeld());
    EXPECT_EQ(reports, steered);
    Pointer(PointerPhase::Up, collect);
    EXPECT_EQ(vm().ViewsStack(), Strings{"StartView"}); // the tap collected
}

TEST_F(MainViewTest, AHitFlashesTheScreenByTheArmourLostAndFadesIn06Seconds) {
    MainView* view = Fly(0);
    view->DamageHandler(25, 100);
    // The arguments are the armour left and the total: 25 of 100 leaves a flash of 1 - 0.25 =
    // 0.75.
    EXPECT_FLOAT_EQ(view->m_DamageScreen->color.a, 0.75f);
    Seconds(0.3f);
    float mid = view->m_DamageScreen->color.a;
    EXPECT_GT(mid, 0);
    EXPECT_LT(mid, 0.75f);
    // Together with the 0.3 seconds above this makes 0.62, just past the end of the fade.
    Seconds(0.32f);
    EXPECT_FLOAT_EQ(view->m_DamageScreen->color.a, 0);
    // Full armour, 1 of 1, gives an alpha of 0 and so no flash.
    view->DamageHandler(1, 1);
    EXPECT_FLOAT_EQ(view->m_DamageScreen->color.a, 0);

    // The player's aircraft reports its hits to the view.
    PlayerCombatAircraft* player = Player();
    float total = player->TotalArmor();
    player->ApplyImpact(Hit(total / 2, nullptr));
    // Half the armour is gone, so the alpha is 0.5. No frame has run since the hit, so the fade
    // has not yet lowered it.
    EXPECT_NEAR(view->m_DamageScreen->color.a, 0.5f, 1e-4f);
}

TEST_F(MainViewTest, LeavingTheViewDestroysTheLevelAtOnce) {
    MainView* view = Fly(0);
    ASSERT_NE(view, nullptr);
    Level* level = CurrentLevel();
    // The reference turns false once the level is destroyed, so it can be tested after the frame
    // below, when the raw pointer may no longer be used.
    engine::Ref<Level> alive(level);
    vm().Pop();
    // The level is already inactive when Pop returns; its destruction is checked a frame later.
    EXPECT_FALSE(level->gameObject().activeSelf());
    Frames(1);
    EXPECT_FALSE(alive);
    EXPECT_EQ(vm().ViewsStack(), Strings{"StartView"});
}

TEST_F(MainViewTest, ABattleStartedWhileTheLastOneFadesOutGetsTheNewViewsMarkersAndStick) {
    MainView* first = Fly(0);
    vm().Pop();
    Frames(2); // the old view is still fading out
    Click(*Live<StartView>("StartView"), "Start");
    Frames(1);
    MainView* second = Live<MainView>("MainView");
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, first);
    auto* marker = Core().Entities().Get<PlayerInfo>();
    ASSERT_NE(marker, nullptr);
    // Two flight views may exist at this moment, so the marker's parent is what shows which of
    // them it was built under.
    EXPECT_TRUE(marker->transform().IsChildOf(second->transform()));
    EXPECT_TRUE(Core().Entities().Get<DynamicJoystick>()->transform().IsChildOf(second->transform()));
    Frames(20);
    EXPECT_NE(Core().Entities().Get<PlayerInfo>(), nullptr); // and they outlive the old view
}
