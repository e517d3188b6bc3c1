/*
 * Pins down how MoneyStorage spends, adds, clamps and announces its balance, and which rewards
 * GameBalance pays. The money tests get their storage from Make, which puts the coins on the
 * default record; a save file written to the data directory beforehand takes precedence. The
 * fixture's events list collects the soft balance at each announcement, so a test can check both
 * the amount and the silence.
 */
#include <gtest/gtest.h>

#include <climits>

#include "game/core/StaticInstances.h"
#include "game/repositories/GameBalance.h"
#include "game/repositories/MoneyStorage.h"
#include "support/EngineFixture.h"
#include "RepositoryTestSupport.h"

using namespace skyace;
using namespace testing_support;

namespace {

class MoneyStorageTest : public EngineTest {
protected:
    // A money storage with `coins` on its default record, loaded with no save file.
    std::unique_ptr<MoneyStorage> Make(int coins, bool autoApply = true) {
        auto m = MakeAsset<MoneyStorage>({{"_autoApply", autoApply}, {"m_Data", {{"SoftMoney", coins}}}});
        m->Initialize();
        // Subscribing after Initialize keeps anything announced while loading out of events. The
        // handler captures the fixture, which outlives the storage held by the test body.
        m->OnChanged.Add([this](MoneyStorageData& d) { events.push_back(d.SoftMoney); });
        return m;
    }
    // Hard money changes add an entry as well, carrying the soft balance of that moment.
    std::vector<int> events;
};

TEST_F(MoneyStorageTest, SpendingNothingSucceedsAndStillAnnounces) {
    auto m = Make(100);
    EXPECT_TRUE(m->SoftCredit(0));
    EXPECT_EQ(m->SoftMoney(), 100);
    EXPECT_EQ(events, std::vector<int>{100});
}

TEST_F(MoneyStorageTest, SpendingExactlyTheBalanceLeavesZeroOneMoreIsRefused) {
    auto m = Make(250);
    // A refused purchase leaves the balance alone and announces nothing.
    EXPECT_FALSE(m->SoftCredit(251));
    EXPECT_EQ(m->SoftMoney(), 250);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(m->SoftCredit(250));
    EXPECT_EQ(m->SoftMoney(), 0);
    EXPECT_EQ(events, std::vector<int>{0});
}

TEST_F(MoneyStorageTest, CheckCostComparesWithTheBalance) {
    auto m = Make(75);
    EXPECT_TRUE(m->CheckCost(75));
    EXPECT_TRUE(m->CheckCost(0));
    EXPECT_FALSE(m->CheckCost(76));
}

TEST_F(MoneyStorageTest, AddingRefusesNonPositiveAmountsAndSaturates) {
    auto m = Make(10);
    EXPECT_FALSE(m->SoftDebit(0));
    EXPECT_FALSE(m->SoftDebit(-5));
    EXPECT_EQ(m->SoftMoney(), 10);
    EXPECT_TRUE(events.empty());

    EXPECT_TRUE(m->SoftDebit(40));
    EXPECT_EQ(m->SoftMoney(), 50);
    // 50 + INT_MAX would overflow an int, so the sum stops at INT_MAX. The call still reports
    // success, even when nothing more fits.
    EXPECT_TRUE(m->SoftDebit(INT_MAX));
    EXPECT_EQ(m->SoftMoney(), INT_MAX);
    EXPECT_TRUE(m->SoftDebit(1));
    EXPECT_EQ(m->SoftMoney(), INT_MAX);
}

TEST_F(MoneyStorageTest, SettersClampNegativeValuesAtZero) {
    auto m = Make(10);
    m->SetSoftMoney(-3);
    m->SetHardMoney(-1);
    EXPECT_EQ(m->SoftMoney(), 0);
    EXPECT_EQ(m->HardMoney(), 0);
    m->SetHardMoney(7);
    EXPECT_EQ(m->Data().HardMoney, 7);
    EXPECT_EQ(events.size(), 3u);
}

TEST_F(MoneyStorageTest, WithAutoApplyOffSettersAreSilentButApplyAnnounces) {
    auto m = Make(10, false);
    EXPECT_TRUE(m->SoftDebit(5));
    EXPECT_EQ(m->SoftMoney(), 15);
    EXPECT_TRUE(events.empty());
    m->Apply();
    EXPECT_EQ(events, std::vector<int>{15});
}

TEST_F(MoneyStorageTest, NegativeBalanceOnFileLoadsAsWrittenAndClampsOnTheNextChange) {
    // The file has to exist before Make, because Initialize reads it. Its -40 then wins over the
    // 500 of the default record.
    engine::files::WriteTextAtomic(m_DataDir.File("MoneyStorage.save"), R"({"SoftMoney":-40,"HardMoney":-2})");
    auto m = Make(500);
    EXPECT_EQ(m->SoftMoney(), -40);
    EXPECT_EQ(m->HardMoney(), -2);
    EXPECT_FALSE(m->CheckCost(0));
    EXPECT_FALSE(m->SoftCredit(0)); // the balance does not cover even nothing
    EXPECT_TRUE(m->SoftDebit(10));  // -30 through the setter
    EXPECT_EQ(m->SoftMoney(), 0);
    // The clamp wiped out the debt, so this ends at 10 and not at -20.
    EXPECT_TRUE(m->SoftDebit(10));
    EXPECT_EQ(m->SoftMoney(), 10);
}

TEST(GameBalanceTest, TablesAreFixed) {
    // The registry outlives a test and no fixture is used here, so it is cleared before and after.
    StaticInstances::Clear();
    const GameBalance& b = GameBalance::Instance();
    EXPECT_EQ(&b, &GameBalance::Instance());
    EXPECT_EQ(&b, StaticInstances::GetInstance<GameBalance>());
    // The extra parentheses keep the commas in the braces from splitting the macro's arguments.
    EXPECT_EQ(b.Stars(), (std::array<int, 3>{3, 6, 12}));
    EXPECT_EQ(b.Multiples(), (std::array<float, 3>{1.5f, 2.0f, 3.0f}));
    EXPECT_EQ(b.KillReward(), 50.0f);
    StaticInstances::Clear();
}

TEST(GameBalanceTest, LevelRewardFollowsTheStarTable) {
    struct Case {
        int kills, coins, stars;
    };
    // The figures follow 50 + kills * 50 * multiple, with a multiple of 1 below three kills. For 5
    // kills that is 50 + 250 * 1.5 = 425, and for 6 it is 50 + 300 * 2 = 650. The cases sit on
    // both sides of each star threshold.
    const Case cases[] = {{0, 50, 0}, {2, 150, 0}, {3, 275, 1}, {5, 425, 1}, {6, 650, 2},
                          {11, 1150, 2}, {12, 1850, 3}, {13, 2000, 3}};
    GameBalance balance;
    for (const Case& c : cases) {
        LevelReward r = balance.GetLevelReward(c.kills);
        EXPECT_EQ(r.coins, c.coins) << c.kills << " kills";
        EXPECT_EQ(r.stars, c.stars) << c.kills << " kills";
    }
    EXPECT_EQ(balance.GetLevelReward(INT_MAX).coins, INT_MAX);
}

} // namespace
