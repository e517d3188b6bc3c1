#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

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

// A handler added again and again runs as many times, where it was added, and each removal takes
// one of its runs away; random sequences of adds, removes and raises (also from inside handlers)
// must give the same calls as a plain list of every addition.
namespace {
struct PlainList {
    struct Entry {
        int key;
        bool live;
    };
    std::vector<Entry> entries;
    int depth = 0;
    void Add(int k) { entries.push_back({k, true}); }
    void Remove(int k) {
        for (size_t i = entries.size(); i-- > 0;)
            if (entries[i].live && entries[i].key == k) {
                entries[i].live = false;
                break;
            }
    }
    template <class Call> void Raise(Call&& call) {
        ++depth;
        const size_t n = entries.size();
        for (size_t i = 0; i < n && i < entries.size(); ++i)
            if (entries[i].live) call(entries[i].key);
        if (--depth == 0) std::erase_if(entries, [](const Entry& e) { return !e.live; });
    }
};

// What a handler does when it runs, drawn from one seeded stream: both lists see the same draws as
// long as they make the same calls.
struct Script {
    explicit Script(unsigned seed) : random(seed) {}
    std::mt19937 random;
    int Draw(int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); }
};

// With `ownRuns` the handlers step through their repeats themselves.
struct EventHarness {
    Event<> event;
    std::string log;
    Script script;
    bool ownRuns;
    struct Handler {
        EventHarness* owner;
        int key;
        void On() { owner->Ran(key); }
        void OnRuns(Event<>::Runs& runs) {
            while (runs.Next()) owner->Ran(key);
        }
    };
    Handler handlers[3] = {{this, 0}, {this, 1}, {this, 2}};
    EventHarness(unsigned seed, bool ownRuns) : script(seed), ownRuns(ownRuns) {}
    void Add(int k) {
        if (ownRuns) event.Add(&handlers[k], &Handler::OnRuns);
        else event.Add(&handlers[k], &Handler::On);
    }
    void Remove(int k) {
        if (ownRuns) event.Remove(&handlers[k], &Handler::OnRuns);
        else event.Remove(&handlers[k], &Handler::On);
    }
    void Ran(int k) {
        log += static_cast<char>('a' + k);
        int action = script.Draw(6); // now and then a handler changes the list it runs from
        if (action == 0) Add(script.Draw(3));
        else if (action == 1) Remove(script.Draw(3));
    }
};

struct PlainHarness {
    PlainList list;
    std::string log;
    Script script;
    explicit PlainHarness(unsigned seed) : script(seed) {}
    void Ran(int k) {
        log += static_cast<char>('a' + k);
        int action = script.Draw(6);
        if (action == 0) list.Add(script.Draw(3));
        else if (action == 1) list.Remove(script.Draw(3));
    }
    void Raise() {
        list.Raise([this](int k) { Ran(k); });
    }
};
} // namespace

class EventRepeats : public testing::TestWithParam<bool> {};

TEST_P(EventRepeats, RunAsAPlainListOfEveryAdditionWould) {
    for (unsigned seed = 1; seed <= 200; ++seed) {
        EventHarness real(seed * 7919u, GetParam());
        PlainHarness plain(seed * 7919u);
        std::mt19937 ops(seed);
        for (int step = 0; step < 60; ++step) {
            const int op = static_cast<int>(ops() % 10), k = static_cast<int>(ops() % 3);
            if (op < 4) {
                // Mostly the same handler again, so runs of repeats build up.
                const int key = op < 3 ? 0 : k;
                real.Add(key);
                plain.list.Add(key);
            } else if (op < 6) {
                real.Remove(k);
                plain.list.Remove(k);
            } else {
                real.event.Raise();
                plain.Raise();
            }
            ASSERT_EQ(real.log, plain.log) << "seed " << seed << " step " << step;
            size_t live = 0;
            for (auto& e : plain.list.entries) live += e.live ? 1 : 0;
            ASSERT_EQ(real.event.Count(), live) << "seed " << seed << " step " << step;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Event, EventRepeats, testing::Bool(), [](const testing::TestParamInfo<bool>& info) {
    return info.param ? std::string("SteppedByTheHandler") : std::string("CalledOneByOne");
});

TEST(Event, AHandlerTakingItsRunsIsCalledOnceForItsRepeatsAndStopsWhenTheyAreTakenAway) {
    struct Counter {
        Event<>* event = nullptr;
        int calls = 0, runs = 0, removeAt = -1;
        void On(Event<>::Runs& r) {
            ++calls;
            while (r.Next())
                if (++runs == removeAt) event->Remove(this, &Counter::On);
        }
    };
    Event<> e;
    Counter c;
    c.event = &e;
    for (int i = 0; i < 5; ++i) e.Add(&c, &Counter::On);
    e.Raise();
    EXPECT_EQ(c.calls, 1);
    EXPECT_EQ(c.runs, 5);
    // A run that takes one repeat away leaves one run fewer in this raise.
    c.removeAt = 7;
    e.Raise();
    EXPECT_EQ(c.calls, 2);
    EXPECT_EQ(c.runs, 9);
    EXPECT_EQ(e.Count(), 4u);
    // Made with a count, it hands out that many runs.
    Event<>::Runs three(3);
    int n = 0;
    while (three.Next()) ++n;
    EXPECT_EQ(n, 3);
}

TEST(Event, AHandlerAddedManyTimesRunsThatOftenBetweenItsNeighbours) {
    std::string log;
    Listener a{&log, "a"}, b{&log, "b"};
    Event<int> e;
    e.Add(&b, &Listener::On);
    for (int i = 0; i < 3; ++i) e.Add(&a, &Listener::On);
    e.Add(&b, &Listener::On);
    e.Add(&a, &Listener::On);
    e.Raise(0);
    EXPECT_EQ(log, "b0a0a0a0b0a0");
    // The last addition goes first, then the repeats one by one.
    for (int i = 0; i < 2; ++i) e.Remove(&a, &Listener::On);
    log.clear();
    e.Raise(1);
    EXPECT_EQ(log, "b1a1a1b1");
    EXPECT_EQ(e.Count(), 4u);
}
