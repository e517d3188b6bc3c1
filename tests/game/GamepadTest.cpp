#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "game/core/CoreEngine.h"
#include "game/gameplay/space/Level.h"
#include "game/gameplay/ux/PauseControl.h"
#include "game/gameplay/ux/ResultView.h"
#include "game/ui/components/ViewManager.h"
#include "support/ShippedScene.h"

using namespace skyace;
using engine::PadButton;

namespace {

// The shipped game played with a controller only, through the engine's input as a backend feeds it.
class GamepadTest : public testing_support::ShippedSceneTest {
protected:
    int SettleFrames() const override { return 30; } // the hangar fades in
    // One frame with `button` pressed, then let go, then time for the screens to settle.
    void Press(PadButton button, int settle = 30) {
        auto& input = engine().input();
        input.BeginFrame();
        input.SetPadButton(button, true);
        Frames(1);
        input.BeginFrame();
        input.SetPadButton(button, false);
        Frames(1);
        input.BeginFrame();
        Frames(settle);
    }
    std::vector<std::string> Stack() const { return manager->ViewsStack(); }
    Level* Battle() { return Entities().Get<Level>(); }
};

using Views = std::vector<std::string>;

} // namespace

TEST_F(GamepadTest, AStartsTheBattleStartPausesAndResumesItAndAOnTheResultGoesHome) {
    ASSERT_EQ(Stack(), Views{"StartView"});
    Press(PadButton::B); // nothing to go back from in the hangar
    EXPECT_EQ(Stack(), Views{"StartView"});
    Press(PadButton::A);
    ASSERT_EQ(Stack(), (Views{"StartView", "MainView"}));
    Level* level = Battle();
    ASSERT_NE(level, nullptr);

    Press(PadButton::Start, 5);
    EXPECT_TRUE(engine().IsGamePaused());
    Press(PadButton::Start, 5);
    EXPECT_FALSE(engine().IsGamePaused());
    // On the pause panel A and B resume as well.
    for (PadButton resume : {PadButton::A, PadButton::B}) {
        Press(PadButton::Start);
        ASSERT_TRUE(engine().IsGamePaused());
        Press(resume);
        EXPECT_FALSE(engine().IsGamePaused()) << static_cast<int>(resume);
    }

    level->GiveUp();
    Frames(120);
    ASSERT_NE(manager->GetModal<FailView>(), nullptr);
    Press(PadButton::Start); // the result is not paused over
    EXPECT_FALSE(engine().IsGamePaused());
    Press(PadButton::A);
    EXPECT_EQ(Stack(), Views{"StartView"});
    EXPECT_EQ(manager->OpenModalCount(), 0u);
}

TEST_F(GamepadTest, YOpensTheShopBGoesBackAndAButtonUnderAModalIsNotPressed) {
    Press(PadButton::Y);
    ASSERT_EQ(Stack(), (Views{"StartView", "ShopView"}));
    Press(PadButton::A); // the shop has no A: nothing is bought or started
    EXPECT_EQ(Stack(), (Views{"StartView", "ShopView"}));
    Press(PadButton::B);
    ASSERT_EQ(Stack(), Views{"StartView"});

    // The missile modal covers the hangar's Start: A does not start a battle through it, B closes it.
    manager->Modal("MissleSelectView", 0);
    Frames(30);
    ASSERT_EQ(manager->OpenModalCount(), 1u);
    Press(PadButton::A);
    EXPECT_EQ(Stack(), Views{"StartView"});
    Press(PadButton::B);
    EXPECT_EQ(manager->OpenModalCount(), 0u);
    EXPECT_EQ(Stack(), Views{"StartView"});
}
