#include <gtest/gtest.h>

#include "game/core/StaticInstances.h"

using skyace::StaticInstances;

namespace {
struct Counter {
    int value = 0;
};
struct Other {
    int value = 0;
};
struct Interface {
    virtual ~Interface() = default;
    virtual int Answer() const = 0;
};
struct Answering : Interface {
    int Answer() const override { return 42; }
};

class StaticInstancesTest : public testing::Test {
protected:
    void SetUp() override { StaticInstances::Clear(); }
    void TearDown() override { StaticInstances::Clear(); }
};
} // namespace

// Each class remembers where its entry is; every change of the map's keys must reach that memory.
TEST_F(StaticInstancesTest, LookUpsFollowRegistrationsAndClearing) {
    EXPECT_FALSE(StaticInstances::HasInstance<Interface>());
    EXPECT_EQ(StaticInstances::GetInstance<Interface>(), nullptr);
    Answering answering;
    StaticInstances::AddInstance<Interface>(&answering);
    ASSERT_TRUE(StaticInstances::HasInstance<Interface>());
    EXPECT_EQ(StaticInstances::GetInstance<Interface>()->Answer(), 42);

    Counter* made = StaticInstances::GetInstance<Counter>();
    ASSERT_NE(made, nullptr);
    made->value = 7;
    EXPECT_EQ(StaticInstances::GetInstance<Counter>(), made);
    // Another class's entry added in between leaves this one found where it is.
    StaticInstances::GetInstance<Other>()->value = 3;
    EXPECT_EQ(StaticInstances::GetInstance<Counter>()->value, 7);

    StaticInstances::Clear();
    EXPECT_FALSE(StaticInstances::HasInstance<Interface>());
    EXPECT_FALSE(StaticInstances::HasInstance<Counter>());
    EXPECT_EQ(StaticInstances::GetInstance<Counter>()->value, 0);
    EXPECT_EQ(StaticInstances::GetInstance<Other>()->value, 0);
}

// The first registration wins, also over one found beforehand.
TEST_F(StaticInstancesTest, TheFirstRegistrationWins) {
    Counter first{1}, second{2};
    EXPECT_FALSE(StaticInstances::HasInstance<Counter>());
    StaticInstances::AddInstance(&first);
    StaticInstances::AddInstance(&second);
    EXPECT_EQ(StaticInstances::GetInstance<Counter>(), &first);
}
