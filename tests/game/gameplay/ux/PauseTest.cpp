/*
 * Plays battles of the shipped game frame by frame to check pausing and the hints a first battle
 * shows. StartBattle goes in from the hangar and fills `level` and `pause`, so it has to run
 * before PlayerAt or PlayerGun is used. Keys, focus changes and button clicks are the input, and
 * the outcome is read from the engine's paused state, the panel, the view stack and the stored
 * preferences. HintsTest adds helpers that count battle time in frames and follow the current hint
 * as it comes and goes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Toggle.h"
#include "game/core/CoreEngine.h"
#include "game/gameplay/autopilot/AutoplaySession.h"
#include "game/gameplay/shop/StartView.h"
#include "game/gameplay/space/Gun.h"
#include "game/gameplay/space/Joystick.h"
#include "game/gameplay/space/Level.h"
#include "game/gameplay/space/LevelSpace.h"
#include "game/gameplay/space/PlayerCombatAircraft.h"
#include "game/gameplay/space/Slot.h"
#include "game/gameplay/ux/FirstBattleHints.h"
#include "game/gameplay/ux/MainView.h"
#include "game/gameplay/ux/PauseControl.h"
#include "game/gameplay/ux/ResultView.h"
#include "game/sound/SoundSystem.h"
#include "game/ui/components/ViewManager.h"
#include "support/ShippedScene.h"

using namespace skyace;
using engine::Key;

namespace {

// The shipped game, in a battle entered from the hangar's Start.
class BattleTest : public testing_support::ShippedSceneTest {
protected:
    // Needs StartView to be live, so a second battle can start once the first result has been
    // closed. Both refs are looked up afresh here and then point into the new battle.
    void StartBattle() {
        auto* start = dynamic_cast<StartView*>(manager->Live("StartView"));
        ASSERT_NE(start, nullptr);
        start->StartGame();
        Frames(2);
        level = engine::Ref<Level>(Entities().Get<Level>());
        pause = engine::Ref<PauseControl>(Entities().Get<PauseControl>());
        ASSERT_TRUE(level);
        ASSERT_TRUE(pause);
    }
    // One frame with `key` pressed, then let go.
    void Press(Key key) {
        // Press and release each get an input frame and a game frame of their own, so the game
        // sees the key go down and come up again as two steps.
        engine().input().BeginFrame();
        engine().input().SetKey(key, true);
        Frames(1);
        engine().input().BeginFrame();
        engine().input().SetKey(key, false);
        Frames(1);
        engine().input().BeginFrame();
    }
    Vector3 PlayerAt() { return level->Player()->transform().position(); }

    engine::Ref<Level> level;
    engine::Ref<PauseControl> pause;
};

using PauseTest = BattleTest;

} // namespace

TEST_F(PauseTest, EscapeHoldsTheBattleStillUnderThePanelAndEscapeAgainLetsItGoOn) {
    StartBattle();
    Press(Key::Escape);
    ASSERT_TRUE(engine().IsGamePaused());
    PauseView* panel = pause->Panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->IsShown());
    // Taken after the pause has begun. The comparison below is exact, so the slightest drift in
    // the 60 frames that follow would fail it.
    const Vector3 at = PlayerAt();
    Frames(60);
    EXPECT_EQ(PlayerAt(), at); // nothing flies
    EXPECT_FALSE(level->IsComplete());

    Press(Key::Escape);
    EXPECT_FALSE(engine().IsGamePaused());
    // IsShown turns false with the key press itself, while the object's active flag is checked
    // only after the hide: 30 frames of 1/50 s are 0.6 s, just past the half second.
    EXPECT_FALSE(panel->IsShown());
    Frames(30); // the panel hides in half a second
    EXPECT_FALSE(panel->gameObject().activeSelf());
    EXPECT_NE(PlayerAt(), at);

    Press(Key::Escape); // the same panel comes back
    EXPECT_TRUE(engine().IsGamePaused());
    EXPECT_EQ(pause->Panel(), panel);
    EXPECT_TRUE(panel->IsShown());
}

TEST_F(PauseTest, LosingTheFocusPausesTheBattleUntilThePlayerResumesIt) {
    StartBattle();
    engine().SetFocus(false);
    EXPECT_TRUE(engine().IsGamePaused());
    // Regained focus does not resume by itself. Ten frames pass to show that the pause holds until
    // Resume is clicked.
    engine().SetFocus(true);
    Frames(10);
    EXPECT_TRUE(engine().IsGamePaused()); // the player comes back to the panel, not to the fight
    ASSERT_NE(pause->Panel(), nullptr);
    Click(*pause->Panel(), "Resume");
    EXPECT_FALSE(engine().IsGamePaused());
}

TEST_F(PauseTest, ThereIsNoPauseOutsideABattleInProgress) {
    Press(Key::Escape); // in the hangar
    EXPECT_FALSE(engine().IsGamePaused());
    StartBattle();
    level->GiveUp();
    Press(Key::Escape); // over the result
    engine().SetFocus(false);
    EXPECT_FALSE(engine().IsGamePaused());
    // The panel is still null, so neither the key nor the lost focus got as far as opening one.
    EXPECT_EQ(pause->Panel(), nullptr);
}

TEST_F(PauseTest, LeavingCountsAsADefeatWhoseResultOpensAtOnceAndTheHangarRunsAfterIt) {
    auto* space = scene().FindObjectOfType<LevelSpace>();
    // Kept from before the battle: a defeat must bring the player back to the same level, which
    // the last check compares.
    const int index = space->LevelIndex();
    StartBattle();
    Press(Key::Escape);
    Click(*pause->Panel(), "Leave");
    EXPECT_TRUE(level->IsComplete());
    EXPECT_TRUE(level->IsFailed());
    Frames(1);
    FailView* result = manager->GetModal<FailView>();
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(engine().IsGamePaused()); // the battle stays still under its result
    // 200 frames are 4 s, all of them run while the game is paused.
    Frames(200);                          // the result's entrance plays all the same
    // Closing the result is what takes the battle off the view stack and ends the pause.
    result->Get();
    EXPECT_EQ(manager->ViewsStack(), std::vector<std::string>{"StartView"});
    EXPECT_FALSE(engine().IsGamePaused());
    EXPECT_EQ(space->LevelIndex(), index);
}

TEST_F(PauseTest, ThePanelsSwitchesAreTheSoundAndVibrationSettings) {
    StartBattle();
    Press(Key::Escape);
    std::vector<engine::Toggle*> toggles = pause->Panel()->GetComponentsInChildren<engine::Toggle>();
    ASSERT_EQ(toggles.size(), 2u);
    for (auto* t : toggles) {
        SCOPED_TRACE(t->gameObject().name);
        EXPECT_TRUE(t->isOn);
        t->SetIsOn(false);
    }
    // The default of 1 is what a missing key would give, so reading 0 proves that the switch wrote
    // its setting.
    EXPECT_EQ(engine().prefs().GetInt("sound", 1), 0);
    EXPECT_EQ(engine().prefs().GetInt("vibrate", 1), 0);
    EXPECT_FALSE(SoundSystem::SoundOn());
    EXPECT_FALSE(engine().haptics().enabled);
    for (auto* t : toggles) t->SetIsOn(true); // the sound switch outlives the engine
    EXPECT_TRUE(SoundSystem::SoundOn());
}

TEST_F(PauseTest, TheBotResumesAPausedBattle) {
    engine::GameObject* bot = scene().CreateObject("Autoplay");
    bot->AddComponent<AutoplaySession>();
    // StartBattle is not used here, because the bot enters the battle on its own. `pause` is
    // therefore looked up by the test, and `level` stays empty.
    Frames(5); // it presses Start
    pause = engine::Ref<PauseControl>(Entities().Get<PauseControl>());
    ASSERT_TRUE(pause);
    engine().SetFocus(false);
    ASSERT_TRUE(engine().IsGamePaused());
    // One frame is enough for the bot to resume; nothing is clicked by the test.
    Frames(1);
    EXPECT_FALSE(engine().IsGamePaused());
}

namespace {

// The first battle's hints, with the stored count of hints seen.
class HintsTest : public BattleTest {
protected:
    // Looked up on each call, since a test may go through a second battle and must not hold on to
    // the first one's hints.
    FirstBattleHints* Hints() { return Entities().Get<FirstBattleHints>(); }
    int Stored() { return engine().prefs().GetInt(FirstBattleHints::ShownKey, 0); }
    // Frames of 1/50 s until `seconds` of battle have passed.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 50 + 0.5f)); }
    // Battle seconds until `hint` shows, at most `limit`.
    float SecondsUntil(int hint, float limit) {
        // A hint that is already up gives 0. Reaching `limit` fails the check below but still
        // returns the time waited, 0.02 s for each frame.
        float waited = 0;
        while (Hints()->Current() != hint && waited < limit) {
            Frames(1);
            waited += 0.02f;
        }
        EXPECT_EQ(Hints()->Current(), hint);
        return waited;
    }
    Gun* PlayerGun() { return dynamic_cast<Gun*>(level->Player()->gunMount()->GetWeapon()); }
};

} // namespace

TEST_F(HintsTest, TheThreeHintsComeOneAfterTheOtherUntilThePlayerDoesWhatTheySay) {
    StartBattle();
    FirstBattleHints* hints = Hints();
    ASSERT_NE(hints, nullptr);
    // -1 stands for no hint on the screen.
    EXPECT_EQ(hints->Current(), -1);
    Seconds(hints->m_Delay + 0.1f);
    EXPECT_EQ(hints->Current(), FirstBattleHints::Steer);

    // Steering before the shortest showing still leaves it up that long.
    auto* stick = Entities().Get<DynamicJoystick>();
    stick->Deflect({1, 0});
    // Together with the 0.4 s below this ends 0.1 s past m_MinShow, so the hint is looked at on
    // both sides of its shortest showing. The stick is held over all of it.
    Seconds(hints->m_MinShow - 0.3f);
    EXPECT_EQ(hints->Current(), FirstBattleHints::Steer);
    Seconds(0.4f);
    EXPECT_EQ(hints->Current(), -1);
    stick->Release();
    // A hint is added to the stored count when it goes away: 1 after steering, 2 after finding the
    // enemy, 3 after firing.
    EXPECT_EQ(Stored(), 1);

    EXPECT_LE(SecondsUntil(FirstBattleHints::FindEnemy, 2), hints->m_Gap); // the gap began during the last wait
    Seconds(hints->m_MaxShow - 0.1f); // only looked at: it stays its longest
    EXPECT_EQ(hints->Current(), FirstBattleHints::FindEnemy);
    Seconds(0.2f);
    EXPECT_EQ(hints->Current(), -1);
    EXPECT_EQ(Stored(), 2);
    SecondsUntil(FirstBattleHints::Fire, 2);

    // The shortest showing is over after this, so firing can take the hint down within the next
    // 0.1 s.
    Seconds(hints->m_MinShow);
    EXPECT_EQ(hints->Current(), FirstBattleHints::Fire); // not firing yet
    level->Player()->GunLaunch();
    Seconds(0.1f);
    EXPECT_TRUE(PlayerGun()->IsShooting());
    EXPECT_EQ(hints->Current(), -1);
    EXPECT_EQ(Stored(), 3);
    level->Player()->StopGunLaunch();

    // The next battle has none.
    level->GiveUp();
    Frames(2);
    manager->GetModal<FailView>()->Get();
    Frames(20);
    StartBattle();
    Seconds(10);
    EXPECT_EQ(Hints()->Current(), -1);
    // Inactive graphics are included in the search, and activeInHierarchy also takes their parents
    // into account, so this covers whatever the hints could draw.
    for (auto* g : Hints()->GetComponentsInChildren<engine::Graphic>(true)) EXPECT_FALSE(g->gameObject().activeInHierarchy());
}

TEST_F(HintsTest, AHintWaitsWhileThePanelIsOpenAndTakesNoTouches) {
    StartBattle();
    for (auto* g : Hints()->GetComponentsInChildren<engine::Graphic>(true)) {
        SCOPED_TRACE(g->gameObject().name);
        EXPECT_FALSE(g->raycastTarget);
    }
    Seconds(Hints()->m_Delay + 0.1f);
    ASSERT_EQ(Hints()->Current(), FirstBattleHints::Steer);
    Press(Key::Escape);
    // Twice the longest showing goes by and the hint is still up, so its time stands still during
    // the pause. It has not gone away, hence the stored count of 0.
    Seconds(Hints()->m_MaxShow * 2);
    EXPECT_EQ(Hints()->Current(), FirstBattleHints::Steer);
    EXPECT_EQ(Stored(), 0);
}

TEST_F(HintsTest, AHintCutShortByTheBattlesEndShowsAgainNextTime) {
    engine().prefs().SetInt(FirstBattleHints::ShownKey, 1); // the steering hint was seen in an earlier battle
    StartBattle();
    Seconds(Hints()->m_Delay + 0.1f);
    ASSERT_EQ(Hints()->Current(), FirstBattleHints::FindEnemy);
    level->GiveUp();
    Frames(2);
    // The end of the battle takes the hint down without counting it. The stored count stays at 1,
    // and so the next battle begins with the same hint.
    EXPECT_EQ(Hints()->Current(), -1);
    EXPECT_EQ(Stored(), 1);
    manager->GetModal<FailView>()->Get();
    Frames(20);
    StartBattle();
    Seconds(Hints()->m_Delay + 0.1f);
    EXPECT_EQ(Hints()->Current(), FirstBattleHints::FindEnemy);
}
