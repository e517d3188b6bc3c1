/*
 * Opens the result screens and checks what they show, what collecting pays and what happens to the
 * battle and the hangar below. StartGame comes first in each test, and its flag decides whether
 * rewarded videos can be had. Open then starts a battle and puts the result over it, while two
 * tests open the result straight over the hangar. A click or a call to Get collects, and the
 * effect is read from the money, the level index and the view stack.
 */
#include <gtest/gtest.h>

#include "engine/ui/AnimationController.h"
#include "game/gameplay/space/Level.h"
#include "game/gameplay/space/LevelSpace.h"
#include "game/gameplay/shop/StartView.h"
#include "game/gameplay/ux/ResultView.h"
#include "game/services/ISProvider.h"
#include "UxTest.h"

using namespace ux_testing;

namespace {

// Both outcomes are handled through ResultView: CompleteView is the victory and FailView the
// defeat.
class ResultViewTest : public UxTest {
protected:
    // The battle under way ([StartView, MainView]) and the result modal opened over it.
    ResultView* Open(const std::string& view, int kills) {
        // Needs the hangar to be live, as Start is pressed on it. If no MainView is live
        // afterwards the result is null, so a battle that did not start is not mistaken for one.
        Click(*Live<StartView>("StartView"), "Start");
        vm().Modal(view, kills);
        Frames(1);
        return dynamic_cast<ResultView*>(vm().Live("MainView") ? ModalOpen() : nullptr);
    }
    ResultView* ModalOpen() {
        if (auto* c = vm().GetModal<CompleteView>()) return c;
        return vm().GetModal<FailView>();
    }
    LevelSpace& Space() { return *Core().Entities().Get<LevelSpace>(); }
    // Null counts as not shown, so what Child returns for a name it can't find may be passed
    // straight in. Only the object's own flag is read, not its parents'.
    static bool Shown(engine::GameObject* g) { return g && g->activeSelf(); }
};

} // namespace

TEST_F(ResultViewTest, StarsAndCoinsFollowTheKills) {
    StartGame();
    // The rewards fit 50 coins plus a rate per kill that rises with the stars: 50, 75, 100 and 150
    // for none to three. So 5 kills with one star give 50 + 5 * 75 = 425, and 12 kills with three
    // give 50 + 12 * 150 = 1850. The kills lie on both sides of the first two star limits, 3 and
    // 6.
    struct Case {
        int kills;
        int stars;
        int reward;
        const char* coins;
    } cases[] = {{0, 0, 50, "50"}, {2, 0, 150, "150"}, {3, 1, 275, "275"},
                 {5, 1, 425, "425"}, {6, 2, 650, "650"}, {12, 3, 1850, "1.85K"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kills);
        for (const char* view : {"CompleteView", "FailView"}) {
            SCOPED_TRACE(view);
            vm().Modal(view, c.kills);
            ResultView* modal = ModalOpen();
            ASSERT_NE(modal, nullptr);
            EXPECT_EQ(modal->Reward(), c.reward);
            EXPECT_EQ(modal->Data(), c.kills);
            ASSERT_EQ(modal->m_Stars.size(), 3u);
            for (int i = 0; i < 3; ++i) EXPECT_EQ(modal->m_Stars[i]->activeSelf(), i < c.stars) << "star " << i;
            // A star still to earn tells the kills it takes; an earned one needs no telling.
            ASSERT_EQ(modal->m_StarGoals.size(), 3u);
            const char* goals[] = {"3 KILLS", "6 KILLS", "12 KILLS"};
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(modal->m_StarGoals[i]->gameObject().activeSelf(), i >= c.stars) << "goal " << i;
                EXPECT_EQ(modal->m_StarGoals[i]->text, goals[i]);
            }
            // The label shortens thousands, so 1850 reads 1.85K, while Reward above keeps the
            // exact number.
            EXPECT_EQ(modal->m_CoinsInfo->text, c.coins);
            EXPECT_EQ(modal->m_FragsInfo->text, std::to_string(c.kills));
        }
    }
}

TEST_F(ResultViewTest, CollectingCreditsOnceLeavesTheBattleAndAdvancesOnlyAfterAVictory) {
    StartGame();
    for (const char* view : {"CompleteView", "FailView"}) {
        SCOPED_TRACE(view);
        const bool won = std::string(view) == "CompleteView";
        // Read anew for each round: both rounds run in one game, and the victory has already
        // changed the level and the coins when the defeat begins.
        int level = Space().LevelIndex();
        int coins = Money().SoftMoney();
        StartView* hangar = Live<StartView>("StartView");
        ResultView* modal = Open(view, 3);
        ASSERT_NE(modal, nullptr);
        Level* battle = Space().CurrentLevel();
        ASSERT_NE(battle, nullptr);
        EXPECT_EQ(vm().ViewsStack(), (Strings{"StartView", "MainView"}));
        EXPECT_TRUE(Shown(Child(*modal, "Collect"))); // no video: the plain collect alone
        EXPECT_FALSE(Shown(Child(*modal, "Double")));
        EXPECT_FALSE(Shown(Child(*modal, "Later")));

        Click(*modal, "Collect");
        // Three kills earn one star: 50 + 3 * 75 = 275.
        EXPECT_EQ(Money().SoftMoney(), coins + 275);
        EXPECT_EQ(Space().LevelIndex(), won ? level + 1 : level);
        EXPECT_EQ(vm().ViewsStack(), Strings{"StartView"});
        EXPECT_EQ(vm().OpenModalCount(), 0u);
        EXPECT_FALSE(battle->gameObject().activeSelf()); // the flight view took its level with it
        StartView* fresh = Live<StartView>("StartView");
        ASSERT_NE(fresh, nullptr);
        // Leaving a battle puts up a new StartView instead of bringing back the old one.
        EXPECT_NE(fresh, hangar);

        // A second tap while the modal closes pays nothing and leaves the hangar alone.
        Click(*modal, "Collect");
        // Get is called directly as well, so paying once does not rest on the button alone.
        modal->Get();
        EXPECT_EQ(Money().SoftMoney(), coins + 275);
        EXPECT_EQ(Space().LevelIndex(), won ? level + 1 : level);
        EXPECT_EQ(vm().ViewsStack(), Strings{"StartView"});
        EXPECT_EQ(Live<StartView>("StartView"), fresh);

        // The ref turns false once the modal is destroyed, which the plain pointer could not tell.
        // The modal is still there after 1.2 s and gone by 1.3 s.
        engine::Ref<ResultView> gone(modal);
        Seconds(1.2f);
        EXPECT_TRUE(gone); // "Hide" twice, then the fade-out
        Seconds(0.1f);
        EXPECT_FALSE(gone);
    }
}

TEST_F(ResultViewTest, TheHideIsPlayedOnceWhileTheModalCloses) {
    StartGame();
    ResultView* modal = Open("CompleteView", 1);
    Seconds(0.5f);
    auto* animator = modal->GetComponent<engine::AnimationController>();
    modal->Get();
    EXPECT_EQ(animator->currentState(), "Hide");
    Seconds(0.8f);
    // Not started over: it holds its last frame.
    EXPECT_EQ(animator->currentState(), "Hide");
    // A clip started over would be somewhere before its end at this moment. The small tolerance is
    // for float rounding in the summed frame times.
    EXPECT_GE(animator->time(), animator->GetStateLength("Hide") - 1e-4f);
}

TEST_F(ResultViewTest, WithAVideoReadyTheDoubledCollectComesFirstAndThePlainOneGrowsInLater) {
    StartGame(true);
    ASSERT_TRUE(StaticInstances::GetInstance<ISProvider>()->IsRewardReady());
    int coins = Money().SoftMoney();
    int level = Space().LevelIndex();
    ResultView* modal = Open("CompleteView", 6);
    ASSERT_NE(modal, nullptr);
    engine::GameObject* later = Child(*modal, "Later");
    EXPECT_FALSE(Shown(Child(*modal, "Collect")));
    EXPECT_TRUE(Shown(Child(*modal, "Double")));
    EXPECT_TRUE(Shown(later));
    // Later is active from the start but scaled to nothing. It is still 0 after 2.4 s, partly
    // grown after 2.6 s and full size after 2.8 s.
    EXPECT_EQ(later->transform().localScale().x, 0);
    Seconds(2.4f);
    EXPECT_EQ(later->transform().localScale().x, 0);
    Seconds(0.2f);
    float growing = later->transform().localScale().x;
    EXPECT_GT(growing, 0);
    EXPECT_LT(growing, 1);
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(later->transform().localScale().x, 1);

    // A video that fails to show pays nothing and keeps the modal open.
    engine().ads().ForceNextShow(false);
    Click(*modal, "Double");
    // Long enough for the failed show to end and for another video to be ready, which the assert
    // below relies on.
    Seconds(6);
    EXPECT_EQ(Money().SoftMoney(), coins);
    EXPECT_EQ(vm().OpenModalCount(), 1u);

    // Watched to the end: twice the reward.
    ASSERT_TRUE(StaticInstances::GetInstance<ISProvider>()->IsRewardReady());
    Click(*modal, "Double");
    EXPECT_TRUE(engine().IsGamePaused()); // the video pauses the battle's end under it
    ASSERT_NE(engine().ads().Layer(), nullptr);
    Seconds(3);
    EXPECT_EQ(Money().SoftMoney(), coins); // nothing until the reward is granted
    ASSERT_TRUE(WatchAd());
    EXPECT_FALSE(engine().IsGamePaused());
    // Six kills with two stars are worth 50 + 6 * 100 = 650, paid twice.
    EXPECT_EQ(Money().SoftMoney(), coins + 1300);
    Seconds(3);
    EXPECT_EQ(Money().SoftMoney(), coins + 1300); // once
    EXPECT_EQ(Space().LevelIndex(), level + 1);
    EXPECT_EQ(vm().ViewsStack(), Strings{"StartView"});
}

TEST_F(ResultViewTest, AResultOverTheHangarClosesAloneAndLeavesTheHangarUp) {
    StartGame();
    StartView* hangar = Live<StartView>("StartView");
    int coins = Money().SoftMoney();
    vm().Modal("FailView", 0);
    Click(*ModalOpen(), "Collect");
    EXPECT_EQ(Money().SoftMoney(), coins + 50);
    EXPECT_EQ(vm().OpenModalCount(), 0u);
    EXPECT_EQ(vm().ViewsStack(), Strings{"StartView"});
    // With no battle under the result there is nothing to leave, so the very same StartView stays
    // up. After a battle it is a new one.
    EXPECT_EQ(Live<StartView>("StartView"), hangar);
}

TEST_F(ResultViewTest, AfterANoFillTheDoubledCollectIsBackWithinTheRetryTime) {
    StartGame(false); // the network fills nothing
    auto* ads = StaticInstances::GetInstance<ISProvider>();
    Seconds(10);
    ASSERT_FALSE(ads->IsRewardReady());
    ResultView* modal = Open("FailView", 3);
    ASSERT_NE(modal, nullptr);
    EXPECT_TRUE(Shown(Child(*modal, "Collect")));
    EXPECT_FALSE(Shown(Child(*modal, "Double")));
    Click(*modal, "Collect");
    // The closing modal needs about 1.3 s to go, so the next battle starts from a hangar with
    // nothing over it.
    Seconds(2);
    // The network fills again: the provider, still asking, has a video within one retry and one load.
    engine().ads().settings.fillRate = 1;
    Seconds(ISProvider::RetryDelay + engine().ads().settings.loadLatency + 0.1f);
    ASSERT_TRUE(ads->IsRewardReady());
    ResultView* next = Open("CompleteView", 3);
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(Shown(Child(*next, "Double")));
}
