#include <gtest/gtest.h>

#include "game/gameplay/space/Joystick.h"
#include "game/gameplay/ux/PlayerInfo.h"
#include "FlightHud.h"

using namespace ux_testing;

namespace {

class MainViewTest : public FlightHud {
protected:
    void KillOne(Level& level) {
        ASSERT_FALSE(level.EnemyList().empty());
        Kill(level.EnemyList().front().get());
    }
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
    view->labelKills.resize(3);
    Level* level = CurrentLevel();
    const std::vector<std::vector<bool>> expected = {
        {true, false, false}, {false, true, false}, {false, false, true}, {false, false, false}};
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
    victim->ApplyImpact(Hit(1e6f, shooter));
    EXPECT_EQ(view->m_KillsField->text, "0");
    EXPECT_EQ(view->m_TargetField->text, std::to_string(level->Enemies()));
    EXPECT_EQ(level->Enemies(), 3);
    // The player's kill after it counts on both.
    Kill(level->EnemyList().front().get());
    EXPECT_EQ(view->m_KillsField->text, "1");
    EXPECT_EQ(view->m_TargetField->text, "2");
}

TEST_F(MainViewTest, AHitFlashesTheScreenByTheArmourLostAndFadesIn06Seconds) {
    MainView* view = Fly(0);
    view->DamageHandler(25, 100);
    EXPECT_FLOAT_EQ(view->m_DamageScreen->color.a, 0.75f);
    Seconds(0.3f);
    float mid = view->m_DamageScreen->color.a;
    EXPECT_GT(mid, 0);
    EXPECT_LT(mid, 0.75f);
    Seconds(0.32f);
    EXPECT_FLOAT_EQ(view->m_DamageScreen->color.a, 0);
    view->DamageHandler(1, 1);
    EXPECT_FLOAT_EQ(view->m_DamageScreen->color.a, 0);

    // The player's aircraft reports its hits to the view.
    PlayerCombatAircraft* player = Player();
    float total = player->TotalArmor();
    player->ApplyImpact(Hit(total / 2, nullptr));
    EXPECT_NEAR(view->m_DamageScreen->color.a, 0.5f, 1e-4f);
}

TEST_F(MainViewTest, LeavingTheViewDestroysTheLevelAtOnce) {
    MainView* view = Fly(0);
    ASSERT_NE(view, nullptr);
    Level* level = CurrentLevel();
    engine::Ref<Level> alive(level);
    vm().Pop();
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
    EXPECT_TRUE(marker->transform().IsChildOf(second->transform()));
    EXPECT_TRUE(Core().Entities().Get<DynamicJoystick>()->transform().IsChildOf(second->transform()));
    Frames(20);
    EXPECT_NE(Core().Entities().Get<PlayerInfo>(), nullptr); // and they outlive the old view
}
