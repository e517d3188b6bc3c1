/*
 * Checks that the analytics provider turns each game call into one event with the right kind, name
 * and detail. The fixture loads an object that carries the component and then fetches the provider
 * from the static instances, so the tests depend on it having registered itself during the load.
 * Events are read back from the engine's in-memory list and, at the end, from the log file in the
 * data directory.
 */
#include <gtest/gtest.h>

#include "engine/platform/Files.h"
#include "game/core/StaticInstances.h"
#include "game/services/GAProvider.h"
#include "support/EngineFixture.h"

using namespace skyace;
using testing_support::EngineTest;

namespace {
class GAProviderTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        LoadObjects({{"name", "Analytics"}, {"components", {{{"type", "GAProvider"}}}}});
        ga = StaticInstances::GetInstance<GAProvider>();
    }
    // Needs at least one event in the list, since back() on an empty one is undefined.
    const engine::sdk::Analytics::Event& Last() { return engine().analytics().Events().back(); }
    GAProvider* ga = nullptr;
};
} // namespace

TEST_F(GAProviderTest, RegistersItselfOnCreation) {
    ASSERT_NE(ga, nullptr);
    EXPECT_TRUE(ga->HasGameObject());
    EXPECT_TRUE(engine().analytics().IsInitialized());
}

TEST_F(GAProviderTest, LevelNamesHaveAtLeastThreeDigits) {
    // Shorter numbers are padded with zeros, as 7 becomes 007, while 1000 keeps all four digits
    // instead of being cut to three.
    const std::pair<int, const char*> cases[] = {
        {0, "LEVEL_000"}, {7, "LEVEL_007"}, {9, "LEVEL_009"}, {123, "LEVEL_123"}, {1000, "LEVEL_1000"}};
    for (auto& [level, name] : cases) EXPECT_EQ(GAProvider::LevelName(level), name);
}

TEST_F(GAProviderTest, EachCallSendsOneEventOfItsKind) {
    struct Case {
        std::function<void()> call;
        const char* kind;
        const char* name;
        const char* detail; // status or ad type
    };
    const Case cases[] = {
        {[&] { ga->LevelStart(7); }, "progression", "LEVEL_007", "Start"},
        {[&] { ga->LevelComplete(7); }, "progression", "LEVEL_007", "Complete"},
        {[&] { ga->LevelFail(12); }, "progression", "LEVEL_012", "Fail"},
        {[&] { ga->Kill(57); }, "design", "KILL_57", ""},
        {[&] { ga->View("SHOP"); }, "design", "SHOP", ""},
        {[&] { ga->Buy("Body_0"); }, "design", "BUY [Body_0]", ""},
        {[&] { ga->AdRewardShow("net", "MainView"); }, "ad", "Show", "RewardedVideo"},
        {[&] { ga->AdInterstrialClick("net", "MainView"); }, "ad", "Clicked", "Interstitial"},
        {[&] { ga->AdBannerRequest("net", "MainView"); }, "ad", "Request", "Banner"},
    };
    for (const Case& c : cases) {
        // The count is taken right before the call, so a call that sends nothing or sends twice is
        // caught. The assert ends the test there, as Last() would otherwise describe some other
        // event.
        size_t before = engine().analytics().Events().size();
        c.call();
        ASSERT_EQ(engine().analytics().Events().size(), before + 1) << c.name;
        EXPECT_EQ(Last().kind, c.kind);
        EXPECT_EQ(Last().name, c.name);
        // The detail sits in a different field for each kind: ad events are compared by adType,
        // such as "RewardedVideo", the others by status, such as "Start". Design events expect an
        // empty status.
        EXPECT_EQ(Last().kind == std::string("ad") ? Last().adType : Last().status, c.detail);
    }
    // The last event is now the banner request, the final row of the table.
    EXPECT_EQ(Last().sdk, "net");
    EXPECT_EQ(Last().placement, "MainView");
    // Every event also went to the local log of the service.
    auto text = engine::files::ReadText(m_DataDir.File("analytics.jsonl"));
    ASSERT_TRUE(text.has_value());
    // This event was sent in the middle of the table, so later events must not have replaced it in
    // the log.
    EXPECT_NE(text->find("\"name\":\"BUY [Body_0]\""), std::string::npos);
}
