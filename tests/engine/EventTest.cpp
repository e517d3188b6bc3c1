#include <gtest/gtest.h>

#include <string>

#include "engine/core/Event.h"

using engine::Event;

namespace {
struct Listener {
    std::string* log;
    std::string tag;
    void On(int v) { *log += tag + std::to_string(v); }
};
} // namespace

TEST(Event, HandlerAddedTwiceRunsTwiceAndRemoveTakesTheLastOne) {
    std::string log;
    Listener a{&log, "a"}, b{&log, "b"};
    Event<int> e;
    e.Add(&a, &Listener::On);
    e.Add(&b, &Listener::On);
    e.Add(&a, &Listener::On);
    e.Raise(1);
    EXPECT_EQ(log, "a1b1a1");
    e.Remove(&a, &Listener::On);
    log.clear();
    e.Raise(2);
    EXPECT_EQ(log, "a2b2");
    e.Remove(&a, &Listener::On);
    e.Remove(&a, &Listener::On); // absent: nothing happens
    log.clear();
    e.Raise(3);
    EXPECT_EQ(log, "b3");
}

TEST(Event, HandlersChangingTheListWhileRaisedAreSafe) {
    Event<> e;
    std::string log;
    Listener late{&log, "late"};
    Event<int> inner;
    // The first handler removes the second and adds a third: the second must not run, the third
    // first runs at the next raise.
    engine::DelegateKey second = engine::DelegateKey::Of(&log);
    e.Add([&] {
        log += "1";
        e.Remove(second);
        e.Add([&] { log += "3"; });
    });
    e.Add(second, [&] { log += "2"; });
    e.Raise();
    EXPECT_EQ(log, "1");
    log.clear();
    e.Raise();
    EXPECT_EQ(log, "13");
    EXPECT_EQ(e.Count(), 3u);
    e.Clear();
    EXPECT_TRUE(e.Empty());
    (void)late;
    (void)inner;
}

TEST(Event, AHandlerRemovingItselfDuringTheRaiseKeepsRunningSafely) {
    Event<> e;
    int calls = 0;
    engine::DelegateKey self = engine::DelegateKey::Of(&calls);
    e.Add(self, [&] {
        ++calls;
        e.Remove(self);
        for (int i = 0; i < 64; ++i) e.Add([] {}); // growth moves the list while we run
        ++calls;
    });
    e.Raise();
    e.Raise();
    EXPECT_EQ(calls, 2);
}

TEST(Event, ACopyStartsWithoutTheSourcesHandlersAndAMoveKeepsThem) {
    std::string log;
    Listener a{&log, "a"};
    Event<int> source;
    source.Add(&a, &Listener::On);
    Event<int> copy(source);
    copy.Raise(1);
    EXPECT_EQ(log, "");
    EXPECT_TRUE(copy.Empty());
    Event<int> assigned;
    Listener b{&log, "b"};
    assigned.Add(&b, &Listener::On);
    assigned = source; // keeps its own handlers
    assigned.Raise(2);
    EXPECT_EQ(log, "b2");
    Event<int> moved(std::move(source));
    log.clear();
    moved.Raise(3);
    EXPECT_EQ(log, "a3");
}
