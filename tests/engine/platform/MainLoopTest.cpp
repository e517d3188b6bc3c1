/*
 * Runs the main loop on a headless backend and checks what ends it: game time, a frame budget or a
 * raised stop flag.
 */
#include <gtest/gtest.h>

#include "engine/platform/Backend.h"
#include "engine/platform/MainLoop.h"
#include "support/EngineFixture.h"

using namespace engine;

class MainLoopTest : public testing_support::EngineTest {
protected:
    HeadlessBackend backend;
};

TEST_F(MainLoopTest, RunsForTheGivenGameTimeAtTheTargetRate) {
    engine().targetFrameRate = 50;
    LoopSettings s;
    s.runFor = 1.0;
    LoopResult r = RunMainLoop(engine(), backend, s);
    // At 50 frames a second each frame is 0.02 s, so one second takes 50 frames.
    EXPECT_EQ(r.frames, 50);
    EXPECT_NEAR(r.gameTime, 1.0, 1e-4);
    EXPECT_FALSE(r.quit);
    EXPECT_EQ(engine().clock().frameCount, 50);
}

TEST_F(MainLoopTest, StopsAtTheFrameBudgetOrWhenTheStopFlagIsRaised) {
    LoopSettings s;
    s.maxFrames = 7;
    int seen = 0;
    s.onFrame = [&](float) { ++seen; };
    EXPECT_EQ(RunMainLoop(engine(), backend, s).frames, 7);
    EXPECT_EQ(seen, 7);

    volatile std::sig_atomic_t flag = 0;
    LoopSettings t;
    t.stop = &flag;
    t.onFrame = [&](float) {
        // The count carries on from 7, so the flag goes up in this run's third frame.
        if (++seen == 10) flag = 1;
    };
    EXPECT_EQ(RunMainLoop(engine(), backend, t).frames, 3);
}
