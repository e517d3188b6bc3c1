#include <gtest/gtest.h>

#include "game/core/StaticInstances.h"
#include "game/services/ISProvider.h"
#include "support/EngineFixture.h"

using namespace skyace;
using testing_support::EngineTest;

namespace {
class ISProviderTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Start();
    }
    void Start() {
        engine().analytics().Initialize(""); // the analytics provider does this in the game
        auto objs = LoadObjects({{"name", "Ads"},
                                 {"components", {{{"type", "ISProvider"}, {"m_GdprWindow", {{"ref", "gdpr"}}}}}},
                                 {"children", {{{"name", "Consent"}, {"id", "gdpr"}}}}});
        provider = StaticInstances::GetInstance<ISProvider>();
        window = &objs[0]->transform().GetChild(0).gameObject();
        engine().ads().settings.fillRate = 1.0f;
        engine().ads().settings.showFailRate = 0.0f;
        Frames(1);          // the provider starts
        Frames(150, 0.02f); // the ad service initialises and loads both ads
    }
    // Real time passes; game time only a little (a frame is capped), like a long pause.
    void Wait(float seconds) { Frames(1, seconds); }
    // Waits until `seconds` of real time have passed since the interval last started.
    void WaitUntil(float seconds) {
        Wait(seconds - (static_cast<float>(engine().clock().realtimeSinceStartup) - provider->LastTime()));
    }
    void Settle() { Frames(400, 0.02f); } // a full-screen ad plays out
    ISProvider* provider = nullptr;
    engine::GameObject* window = nullptr;
};
} // namespace

TEST_F(ISProviderTest, AsksForConsentOnceAndRemembersTheAnswer) {
    EXPECT_TRUE(window->activeSelf());
    EXPECT_TRUE(engine().ads().Consent()); // unanswered counts as consent
    EXPECT_EQ(engine().ads().MetaData().at("do_not_sell"), "false");
    EXPECT_EQ(engine().ads().MetaData().at("is_child_directed"), "false");
    EXPECT_TRUE(engine().ads().TracksNetworkState());
    provider->GdprAccept(false);
    EXPECT_FALSE(window->activeSelf());
    EXPECT_EQ(engine().prefs().GetInt("gdpr", -1), 0);
    EXPECT_FALSE(engine().ads().Consent());
    Restart();
    EXPECT_FALSE(window->activeSelf());
    EXPECT_FALSE(engine().ads().Consent());
}

TEST_F(ISProviderTest, InterstitialsAtMostOnceEvery180SecondsCountingRewardedVideos) {
    EXPECT_TRUE(provider->IsIterstitialReady());
    WaitUntil(179.0f);
    EXPECT_FALSE(provider->ShowInterstitial());
    WaitUntil(180.0f);
    EXPECT_TRUE(provider->ShowInterstitial());
    Settle();
    WaitUntil(200.0f);
    provider->ShowReward(); // a rewarded video closes the interval again
    Settle();
    WaitUntil(179.5f);
    EXPECT_FALSE(provider->ShowInterstitial());
    WaitUntil(180.5f);
    EXPECT_TRUE(provider->ShowInterstitial());
}

TEST_F(ISProviderTest, OnlyTheLatestRewardCallGetsTheReward) {
    int first = 0, second = 0;
    provider->ShowReward([&] { ++first; });
    provider->ShowReward([&] { ++second; });
    Settle();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(provider->OnRewardComplete.RuntimeListenerCount(), 0u);
    // The reward was reported, and a new video was requested after the close.
    bool shown = false;
    for (auto& e : engine().analytics().Events()) shown |= e.kind == "ad" && e.name == "Show";
    EXPECT_TRUE(shown);
    EXPECT_TRUE(provider->IsRewardReady());
}

TEST_F(ISProviderTest, AFailedRewardRunsTheFailureOnceAndRetriesTwoSecondsLater) {
    int done = 0, failed = 0;
    engine().ads().ForceNextShow(false);
    provider->ShowReward([&] { ++done; }, [&] { ++failed; });
    Frames(2);
    EXPECT_EQ(failed, 1);
    int later = 0;
    provider->ShowReward([&] { ++later; });
    Settle();
    EXPECT_EQ(done, 0);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(later, 1);
}

TEST_F(ISProviderTest, InterstitialActionsGatherUntilTheNextClose) {
    int a = 0, b = 0;
    Wait(181.0f);
    EXPECT_TRUE(provider->ShowInterstitial([&] { ++a; }));
    Wait(181.0f); // asked again while the first one is still up
    EXPECT_TRUE(provider->ShowInterstitial([&] { ++b; }));
    Settle();
    EXPECT_EQ(a + b, 2); // both actions ran, once each
    EXPECT_EQ(a, 1);
}

TEST_F(ISProviderTest, AvailabilityIsPublished) {
    std::vector<bool> seen;
    provider->OnRewardReady.AddListener([&](bool v) { seen.push_back(v); });
    provider->ShowReward();
    Settle();
    ASSERT_GE(seen.size(), 2u);
    EXPECT_FALSE(seen[0]); // gone after the video
    EXPECT_TRUE(seen.back()); // the next one loaded
}
