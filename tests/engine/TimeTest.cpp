/*
 * Drives the engine's clock by hand through Frames(count, step) and checks what has happened after
 * each batch. Delayed calls and coroutines go through the scheduler, value animations through the
 * tweens, and both are tied to scene objects that may be destroyed before the work is due. The
 * last test covers seeded random numbers and needs no frames.
 */
#include <gtest/gtest.h>

#include "support/EngineFixture.h"

using namespace engine;
using testing_support::EngineTest;
using testing_support::LogCapture;

using TimeTest = EngineTest;

TEST_F(TimeTest, DelayedCallsRunOnceTheirTimeHasCome) {
    std::vector<int> ran;
    // The later call is queued first, so the order 1, 2 comes from due times. One frame reaches
    // 0.02 s, three reach 0.06 s and pass 0.05.
    engine().scheduler().Invoke(0.05f, [&] { ran.push_back(2); });
    engine().scheduler().Invoke(0.0f, [&] { ran.push_back(1); });
    Frames(1, 0.02f);
    EXPECT_EQ(ran, std::vector<int>{1});
    Frames(2, 0.02f);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    Frames(5, 0.02f);
    EXPECT_EQ(ran.size(), 2u);
}

TEST_F(TimeTest, ACallTiedToAnOwnerIsDroppedWhenTheOwnerGoes) {
    GameObject* owner = scene().CreateObject("owner");
    bool ran = false, free = false;
    engine().scheduler().Invoke(0.1f, [&] { ran = true; }, owner);
    // Same delay without an owner: it proves enough time passed for the dropped call to have run.
    engine().scheduler().Invoke(0.1f, [&] { free = true; });
    scene().Destroy(owner);
    Frames(10);
    EXPECT_FALSE(ran);
    EXPECT_TRUE(free);
}

namespace {
// The coroutine keeps only a reference, so the caller's vector must outlive it.
Routine Sequence(std::vector<std::string>& log) {
    log.push_back("start");
    co_await NextFrame{};
    log.push_back("next frame");
    co_await WaitSeconds{0.1f};
    log.push_back("after wait");
}
Routine Failing() {
    co_await NextFrame{};
    throw std::runtime_error("routine broke");
}
} // namespace

TEST_F(TimeTest, RoutinesWaitForFramesAndSeconds) {
    std::vector<std::string> log;
    engine().scheduler().Start(Sequence(log));
    EXPECT_EQ(log, std::vector<std::string>{"start"});
    Frames(1);
    EXPECT_EQ(log.back(), "next frame");
    // Four frames make 0.08 s, short of 0.1; two more make 0.12, clear of rounding at the
    // boundary.
    Frames(4, 0.02f);
    EXPECT_EQ(log.size(), 2u);
    Frames(2, 0.02f);
    EXPECT_EQ(log.back(), "after wait");
    EXPECT_EQ(engine().scheduler().PendingCount(), 0u);
}

TEST_F(TimeTest, AFailingRoutineIsLogged) {
    Scene::rethrowExceptions = false;
    LogCapture log;
    // Failing suspends first, so it throws when a frame resumes it, not inside Start.
    engine().scheduler().Start(Failing());
    Frames(2);
    EXPECT_TRUE(log.ContainsError("routine broke"));
    EXPECT_EQ(engine().scheduler().PendingCount(), 0u);
}

TEST_F(TimeTest, TweensEaseToTheEndAndComplete) {
    // Starts outside 0 to 1, so reading 0 before any frame shows that To applies the start value
    // at once.
    float value = -1;
    bool done = false;
    engine().tweens().To(nullptr, 0, 1, 0.25f, [&](float v) { value = v; }, [&] { done = true; }, Ease::OutQuad);
    EXPECT_FLOAT_EQ(value, 0);
    // Half of 0.25 s gives 1 - (1 - 0.5)^2 = 0.75.
    Frames(1, 0.125f);
    EXPECT_NEAR(value, 0.75f, 1e-5f); // out-quad at half time
    EXPECT_FALSE(done);
    Frames(1, 0.125f);
    EXPECT_FLOAT_EQ(value, 1);
    EXPECT_TRUE(done);
    EXPECT_EQ(engine().tweens().ActiveCount(), 0u);
}

TEST_F(TimeTest, ATweenStopsWithItsObject) {
    GameObject* g = scene().CreateObject("faded");
    int applied = 0;
    engine().tweens().To(g, 0, 1, 1.0f, [&](float) { ++applied; });
    scene().Destroy(g);
    Frames(3);
    // Leaves room for the immediate apply and one more; a tween still running would reach 4.
    EXPECT_LE(applied, 2);
    EXPECT_EQ(engine().tweens().ActiveCount(), 0u);
}

TEST_F(TimeTest, SeededRandomnessRepeats) {
    Random a(7), b(7);
    for (int i = 0; i < 20; ++i) ASSERT_EQ(a.Range(0, 1000), b.Range(0, 1000));
    Random r(3);
    for (int i = 0; i < 200; ++i) {
        int v = r.Range(3, 5);
        // The integer range excludes its upper bound, while the float check accepts both ends.
        EXPECT_TRUE(v == 3 || v == 4);
        float f = r.Range(40.0f, 60.0f);
        EXPECT_TRUE(f >= 40 && f <= 60);
        EXPECT_LE(glm::length(r.InsideUnitSphere()), 1.0f);
    }
    EXPECT_EQ(r.Range(5, 5), 5); // an empty range gives its start
}
