#include <gtest/gtest.h>

#include <sstream>

#include "engine/platform/Files.h"
#include "engine/sdk/AdScreen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"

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
    // A full-screen ad plays out and is closed, and the network has time to load the next one.
    void Settle() {
        WatchAd();
        Frames(150, 0.02f);
    }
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

TEST_F(ISProviderTest, AVideoAskedForDuringAVideoFailsAloneAndTheVideoOnScreenStillPays) {
    int first = 0, second = 0, secondFailed = 0;
    provider->ShowReward([&] { ++first; });
    provider->ShowReward([&] { ++second; }, [&] { ++secondFailed; });
    Frames(2);
    EXPECT_EQ(secondFailed, 1);
    Settle();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(secondFailed, 1);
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
    EXPECT_EQ(provider->OnRewardFail.RuntimeListenerCount(), 0u);
    // The network lost that video: none until the retry, two seconds on, has loaded a new one.
    EXPECT_FALSE(provider->IsRewardReady());
    Frames(95); // 1.9 s
    EXPECT_FALSE(provider->IsRewardReady());
    Frames(60 + 50); // the retry and the load's latency
    EXPECT_TRUE(provider->IsRewardReady());
    int later = 0;
    provider->ShowReward([&] { ++later; });
    Settle();
    EXPECT_EQ(done, 0);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(later, 1);
}

TEST_F(ISProviderTest, AnInterstitialAskedForDuringOneFailsAloneAndTheFirstCompletesAtItsClose) {
    int a = 0, b = 0, bFailed = 0;
    Wait(181.0f);
    EXPECT_TRUE(provider->ShowInterstitial([&] { ++a; }));
    Wait(181.0f); // asked again, past the interval, while the first one is still up
    EXPECT_FALSE(provider->ShowInterstitial([&] { ++b; }, [&] { ++bFailed; }));
    Frames(2);
    EXPECT_EQ(bFailed, 1);
    Settle();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(provider->OnInterstitialComplete.RuntimeListenerCount(), 0u);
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

namespace {
engine::sdk::AdScreen* LayerOf(engine::Engine& e) {
    engine::GameObject* layer = e.ads().Layer();
    return layer ? layer->GetComponent<engine::sdk::AdScreen>() : nullptr;
}
bool Shown(engine::Button* b) { return b && b->gameObject().activeInHierarchy(); }
} // namespace

TEST_F(ISProviderTest, AVideoPausesAndMutesTheGameUnderItsLayerAndPaysOnlyWhenClosedAtItsEnd) {
    engine().audio().SetListenerVolume(0.8f);
    int paid = 0;
    provider->ShowReward([&] { ++paid; });
    auto* layer = LayerOf(engine());
    ASSERT_NE(layer, nullptr);
    auto* canvas = layer->GetComponent<engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->sortingOrder, engine::sdk::AdScreen::SortingOrder);
    EXPECT_TRUE(engine().IsGamePaused());
    EXPECT_TRUE(engine().audio().Muted());
    EXPECT_FLOAT_EQ(engine().audio().ListenerVolume(), 0.8f); // the sound switch's volume is kept
    const float gameTime = engine().clock().time;
    Frames(100);
    EXPECT_EQ(engine().clock().time, gameTime); // game time stands still
    // A rewarded video offers no close before its end: its close control is hidden and does nothing.
    EXPECT_FALSE(Shown(layer->CloseButton()));
    layer->CloseButton()->Press();
    EXPECT_TRUE(engine().ads().IsShowingAd());
    Frames(static_cast<int>((engine().ads().settings.adDuration - 2.0f) / 0.02f) + 5);
    EXPECT_TRUE(Shown(layer->CloseButton()));
    EXPECT_EQ(paid, 0); // earned, paid at the close
    layer->CloseButton()->Press();
    EXPECT_EQ(paid, 1);
    EXPECT_FALSE(engine().ads().IsShowingAd());
    EXPECT_FALSE(engine().IsGamePaused());
    EXPECT_FALSE(engine().audio().Muted());
    Frames(2);
    EXPECT_EQ(scene().Find("AdLayer"), nullptr);
    EXPECT_GT(engine().clock().time, gameTime);
    Settle();
    EXPECT_EQ(paid, 1);
}

TEST_F(ISProviderTest, AVideoClosedBeforeItsEndPaysNothingAndTheNextOnePaysItsOwnCaller) {
    int early = 0, later = 0;
    provider->ShowReward([&] { ++early; });
    Frames(100);
    engine().input().BeginFrame();
    engine().input().SetKey(engine::Key::Escape, true); // the phone's back button
    Frames(1);
    engine().input().BeginFrame();
    engine().input().SetKey(engine::Key::Escape, false);
    EXPECT_FALSE(engine().ads().IsShowingAd());
    EXPECT_FALSE(engine().IsGamePaused());
    Settle();
    EXPECT_EQ(early, 0);
    ASSERT_TRUE(provider->IsRewardReady());
    provider->ShowReward([&] { ++later; });
    Settle();
    EXPECT_EQ(early, 0);
    EXPECT_EQ(later, 1);
}

TEST_F(ISProviderTest, AControllersBClosesAVideoAsTheBackButtonDoes) {
    int paid = 0;
    provider->ShowReward([&] { ++paid; });
    Frames(100);
    ASSERT_TRUE(engine().ads().IsShowingAd());
    engine().input().BeginFrame();
    engine().input().SetPadButton(engine::PadButton::A, true); // not a way out
    Frames(1);
    EXPECT_TRUE(engine().ads().IsShowingAd());
    engine().input().BeginFrame();
    engine().input().SetPadButton(engine::PadButton::B, true);
    Frames(1);
    engine().input().BeginFrame();
    engine().input().ReleasePad();
    EXPECT_FALSE(engine().ads().IsShowingAd());
    Settle();
    EXPECT_EQ(paid, 0);
}

TEST_F(ISProviderTest, AnInterstitialOffersItsCloseAfterAFewSecondsAndCompletesWhenClosed) {
    int done = 0;
    Wait(181.0f);
    ASSERT_TRUE(provider->ShowInterstitial([&] { ++done; }));
    auto* layer = LayerOf(engine());
    ASSERT_NE(layer, nullptr);
    const float closeAfter = engine().ads().settings.interstitialCloseAfter;
    Frames(static_cast<int>(closeAfter / 0.02f) - 10);
    EXPECT_FALSE(Shown(layer->CloseButton()));
    Frames(15);
    ASSERT_TRUE(Shown(layer->CloseButton()));
    EXPECT_TRUE(engine().IsGamePaused());
    layer->CloseButton()->Press();
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(engine().IsGamePaused());
}

TEST_F(ISProviderTest, EveryShowRequestHasAnOutcomeAndLeavesNoActionBehind) {
    struct Case {
        const char* name;
        std::function<void()> prepare; // leaves the network unable to show
    };
    // Each case restarts the game: the network is looked up afresh.
    const Case cases[] = {
        {"another ad is up", [&] { engine().ads().ShowInterstitial(); }},
        {"none loaded",
         [&] {
             // Both ads shown and closed while the network fills nothing.
             engine().ads().settings.fillRate = 0;
             engine().ads().ShowRewardedVideo();
             WatchAd();
             engine().ads().ShowInterstitial();
             WatchAd();
         }},
        {"the network fails", [&] { engine().ads().settings.showFailRate = 1; }},
    };
    for (const Case& c : cases) {
        Restart();
        Start();
        for (bool rewarded : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (rewarded ? ", rewarded video" : ", interstitial"));
            auto& a = engine().ads();
            a.settings.fillRate = 1;
            a.settings.showFailRate = 0;
            Settle();
            WaitUntil(181.0f);
            c.prepare();
            int done = 0, failed = 0;
            if (rewarded) provider->ShowReward([&] { ++done; }, [&] { ++failed; });
            else provider->ShowInterstitial([&] { ++done; }, [&] { ++failed; });
            Frames(2);
            EXPECT_EQ(failed, 1);
            Settle();
            EXPECT_EQ(done, 0);
            EXPECT_EQ(failed, 1);
            EXPECT_EQ(provider->OnRewardComplete.RuntimeListenerCount() + provider->OnRewardFail.RuntimeListenerCount() +
                          provider->OnInterstitialComplete.RuntimeListenerCount() +
                          provider->OnInterstitialFail.RuntimeListenerCount(),
                      0u);
            WatchAd(); // the ad that stood in the way
            Settle();
        }
    }
}

TEST_F(ISProviderTest, AfterANoFillTheProviderAsksAgainUntilTheNetworkFills) {
    auto& ads = engine().ads();
    ads.settings.fillRate = 0; // the next loads find nothing
    provider->ShowReward();
    ASSERT_TRUE(WatchAd());
    Frames(500); // ten seconds of no-fill
    EXPECT_FALSE(provider->IsRewardReady());
    bool ready = false;
    provider->OnRewardReady.AddListener([&](bool v) { ready = v; });
    ads.settings.fillRate = 1;
    int frames = 0;
    while (!ready && frames < 500) Frames(1), ++frames;
    EXPECT_TRUE(ready);
    EXPECT_TRUE(provider->IsRewardReady());
    // Within one retry delay and one load.
    EXPECT_LE(frames * 0.02f, ISProvider::RetryDelay + ads.settings.loadLatency + 0.1f);
    // The same for interstitials.
    ads.settings.fillRate = 0;
    Wait(181.0f);
    ASSERT_TRUE(provider->ShowInterstitial());
    ASSERT_TRUE(WatchAd());
    Frames(500);
    EXPECT_FALSE(provider->IsIterstitialReady());
    ads.settings.fillRate = 1;
    Frames(static_cast<int>((ISProvider::RetryDelay + ads.settings.loadLatency) / 0.02f) + 5);
    EXPECT_TRUE(provider->IsIterstitialReady());
}

TEST_F(ISProviderTest, ImpressionsReachTheAnalyticsAsRecordsWithRevenueAndNoInventedEvents) {
    engine().analytics().Initialize(engine().DataDir());
    provider->ShowReward();
    Settle();
    Wait(181.0f);
    provider->ShowInterstitial();
    Settle();
    std::vector<const engine::sdk::Analytics::Event*> impressions;
    for (auto& e : engine().analytics().Events()) {
        EXPECT_NE(e.kind, "design") << e.name; // the ad flows send no design event of their own
        if (e.kind == "impression") impressions.push_back(&e);
    }
    ASSERT_EQ(impressions.size(), 2u);
    EXPECT_EQ(impressions[0]->sdk, engine().ads().settings.network);
    EXPECT_EQ(impressions[0]->placement, "DefaultRewardedVideo");
    EXPECT_DOUBLE_EQ(impressions[0]->revenue, engine().ads().settings.rewardedRevenue);
    EXPECT_EQ(impressions[1]->placement, "DefaultInterstitial");
    EXPECT_GT(impressions[1]->revenue, 0);
    // The log holds each record in full.
    auto text = engine::files::ReadText(engine::files::Join(engine().DataDir(), "analytics.jsonl"));
    ASSERT_TRUE(text.has_value());
    int records = 0;
    std::istringstream lines(*text);
    for (std::string line; std::getline(lines, line);) {
        auto j = nlohmann::json::parse(line);
        if (j["kind"] != "impression") continue;
        ++records;
        EXPECT_GT(j["revenue"].get<double>(), 0);
        EXPECT_EQ(j["record"]["revenue"], j["revenue"]);
        EXPECT_FALSE(j["record"]["impressionId"].get<std::string>().empty());
        EXPECT_EQ(j["record"]["currency"], "USD");
    }
    EXPECT_EQ(records, 2);
}

// A run that draws nothing (headless) shows no layer but still takes the ad's time.
class HeadlessAdsTest : public ISProviderTest {
protected:
    void SetUp() override {
        drawUi = false;
        ISProviderTest::SetUp();
    }
};

TEST_F(HeadlessAdsTest, AHeadlessVideoShowsNothingTakesItsTimeAndPays) {
    int paid = 0;
    provider->ShowReward([&] { ++paid; });
    EXPECT_EQ(engine().ads().Layer(), nullptr);
    EXPECT_EQ(scene().Find("AdLayer"), nullptr);
    EXPECT_TRUE(engine().IsGamePaused());
    const int frames = static_cast<int>(engine().ads().settings.adDuration / 0.02f);
    Frames(frames - 10);
    EXPECT_TRUE(engine().ads().IsShowingAd());
    EXPECT_EQ(paid, 0);
    Frames(15);
    EXPECT_FALSE(engine().ads().IsShowingAd());
    EXPECT_FALSE(engine().IsGamePaused());
    EXPECT_EQ(paid, 1);
}
