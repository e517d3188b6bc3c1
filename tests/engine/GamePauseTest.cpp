/*
 * Checks a pause that several owners can hold at once, and what stands still while it is held. The
 * tests hold the pause, run frames of a fixed length, release it and compare both stretches. Game
 * time, physics steps and waits in game time stop, while unscaled time and whatever asks for
 * TimeBase::Real go on. Input is split the same way: the devices keep reporting, and the game's
 * view of them reads as let go. An owner is known by its address alone, so a hold and its release
 * must pass the same pointer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/EngineFixture.h"

using namespace engine;
using testing_support::EngineTest;

namespace {

// Counts the physics steps the engine runs.
class GamePauseTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The callback already in place is copied and called from the new one, so counting does
        // not replace the physics step. It may be empty, and calling an empty std::function
        // throws, hence the check.
        auto physics = engine().onPhysicsStep;
        engine().onPhysicsStep = [this, physics](float dt) {
            ++physicsSteps;
            if (physics) physics(dt);
        };
    }
    int physicsSteps = 0;
    // All three hold the same value, but as separate members they have different addresses, which
    // is all the pause compares.
    const int menu = 0, ad = 0, stranger = 0; // three owners, told apart by address
};

} // namespace

TEST_F(GamePauseTest, ThePauseHoldsWhileAnyOwnerHoldsIt) {
    struct Case {
        std::string name;
        std::vector<std::pair<const void*, bool>> steps; // holder, hold (true) or release (false)
        bool paused;
    };
    const std::vector<Case> cases = {
        {"nobody holds it", {}, false},
        {"one owner", {{&menu, true}}, true},
        {"one owner, released", {{&menu, true}, {&menu, false}}, false},
        {"two owners, one released", {{&menu, true}, {&ad, true}, {&menu, false}}, true},
        {"two owners, both released", {{&menu, true}, {&ad, true}, {&ad, false}, {&menu, false}}, false},
        {"holding twice is holding once", {{&menu, true}, {&menu, true}, {&menu, false}}, false},
        {"a stranger's release changes nothing", {{&menu, true}, {&stranger, false}}, true},
        {"a release with no hold at all", {{&stranger, false}}, false},
        {"a release twice does not undo another's hold", {{&menu, true}, {&ad, true}, {&ad, false}, {&ad, false}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (auto [holder, hold] : c.steps) hold ? engine().HoldGamePause(holder) : engine().ReleaseGamePause(holder);
        EXPECT_EQ(engine().IsGamePaused(), c.paused);
        // One release per owner is enough even after a double hold, since holds by the same owner
        // do not add up. The ASSERT stops the test if one is left, as it would spoil the cases
        // that follow.
        for (const void* h : {&menu, &ad, &stranger}) engine().ReleaseGamePause(h);
        ASSERT_FALSE(engine().IsGamePaused());
    }
}

TEST_F(GamePauseTest, GameTimeAndPhysicsStandStillWhileRealTimeRunsOn) {
    Frames(5, 0.02f);
    const float time = engine().clock().time, fixedTime = engine().clock().fixedTime;
    const float realTime = engine().clock().unscaledTime;
    const int steps = physicsSteps;
    // At 0.02 s a frame runs exactly one physics step, which the count after the pause relies on.
    EXPECT_EQ(steps, 5);

    engine().HoldGamePause(&menu);
    Frames(10, 0.02f);
    EXPECT_EQ(engine().clock().deltaTime, 0.0f);
    EXPECT_FLOAT_EQ(engine().clock().unscaledDeltaTime, 0.02f);
    EXPECT_EQ(engine().clock().time, time);
    EXPECT_EQ(engine().clock().fixedTime, fixedTime);
    // Ten frames of 0.02 s add 0.2 s. The tolerance takes up the rounding of the repeated float
    // additions, while the stopped clocks above must match exactly.
    EXPECT_NEAR(engine().clock().unscaledTime, realTime + 0.2f, 1e-4f);
    EXPECT_EQ(physicsSteps, steps);

    engine().ReleaseGamePause(&menu);
    Frames(3, 0.02f);
    EXPECT_EQ(physicsSteps, steps + 3); // no burst of steps saved up during the pause
    EXPECT_NEAR(engine().clock().time, time + 0.06f, 1e-4f);
}

TEST_F(GamePauseTest, GameDelaysAndTweensWaitWhileRealTimeOnesRunOn) {
    std::vector<std::string> ran;
    float gameTween = 0, realTween = 0;
    engine().scheduler().Invoke(0.1f, [&] { ran.push_back("game call"); });
    engine().scheduler().Invoke(0.1f, [&] { ran.push_back("real call"); }, nullptr, TimeBase::Real);
    engine().tweens().To(nullptr, 0, 1, 0.1f, [&](float v) { gameTween = v; }, {}, Ease::Linear);
    engine().tweens().To(nullptr, 0, 1, 0.1f, [&](float v) { realTween = v; }, {}, Ease::Linear, TimeBase::Real);
    engine().HoldGamePause(&ad);
    // 0.2 s of real time, twice what the delays and tweens need, so the game ones are held back by
    // the pause and not by too few frames.
    Frames(10, 0.02f);
    EXPECT_EQ(ran, std::vector<std::string>{"real call"});
    EXPECT_EQ(gameTween, 0.0f);
    EXPECT_EQ(realTween, 1.0f);

    engine().ReleaseGamePause(&ad);
    // Six frames make 0.12 s; five would land right on 0.1 s, where float rounding could decide
    // the result.
    Frames(6, 0.02f);
    EXPECT_EQ(ran, (std::vector<std::string>{"real call", "game call"}));
    EXPECT_EQ(gameTween, 1.0f);
}

namespace {
// The log is taken by reference and written after each wait, so it must outlive the routine. The
// second wait names no time base and therefore runs in game time.
Routine WaitBoth(std::vector<std::string>& log) {
    co_await WaitSeconds{0.1f, TimeBase::Real};
    log.push_back("real wait over");
    co_await WaitSeconds{0.1f};
    log.push_back("game wait over");
}
} // namespace

TEST_F(GamePauseTest, ARoutineWaitsInTheTimeItAsksFor) {
    std::vector<std::string> log;
    engine().HoldGamePause(&menu);
    engine().scheduler().Start(WaitBoth(log));
    // 0.4 s would cover both waits of 0.1 s if game time ran, so the single entry shows that the
    // second one is held.
    Frames(20, 0.02f);
    EXPECT_EQ(log, std::vector<std::string>{"real wait over"});
    engine().ReleaseGamePause(&menu);
    Frames(6, 0.02f);
    EXPECT_EQ(log.back(), "game wait over");
}

TEST_F(GamePauseTest, TheGameReadsNoInputWhileTheUiStillDoes) {
    Input& devices = engine().input();
    devices.BeginFrame();
    devices.SetKey(Key::Space, true);
    Frames(1);
    EXPECT_TRUE(engine().gameInput().GetKey(Key::Space));

    // The pause begins between frames: the game reads Space let go for one whole frame.
    engine().HoldGamePause(&menu);
    // Begins a new frame for the devices, so Escape and the pointer count as fresh in it, while
    // Space stays down from before.
    devices.BeginFrame();
    devices.SetKey(Key::Escape, true);
    devices.AddPointer({PointerPhase::Down, 0, {10, 10}});
    const Input& game = engine().gameInput();
    EXPECT_FALSE(game.GetKey(Key::Space));
    EXPECT_TRUE(game.GetKeyUp(Key::Space));
    EXPECT_FALSE(game.GetKeyDown(Key::Escape));
    EXPECT_TRUE(game.Pointers().empty());
    EXPECT_TRUE(devices.GetKeyDown(Key::Escape)); // the menu's Escape still arrives
    EXPECT_EQ(devices.Pointers().size(), 1u);
    Frames(1);
    EXPECT_TRUE(engine().gameInput().GetKeyUp(Key::Space)); // seen by the frame after the hold
    devices.BeginFrame();
    Frames(1);
    EXPECT_FALSE(engine().gameInput().GetKeyUp(Key::Space)); // an edge lasts one frame

    // Released, the game reads the devices again: a key still held is held, not freshly pressed.
    engine().ReleaseGamePause(&menu);
    EXPECT_TRUE(engine().gameInput().GetKey(Key::Space));
    EXPECT_FALSE(engine().gameInput().GetKeyDown(Key::Space));
}
