/*
 * Checks how ad settings are put together from files and environment variables, how shows,
 * failures, rewards and clicks are reported, and how the publisher kit starts its services. The
 * settings tests write small JSON files to temporary directories and load them, with variables set
 * only around the loads that need them. The mediation tests share a fixture that makes loading and
 * showing predictable and records what the listeners hear. They then call the ads and step frames,
 * since loading, playing and start-up take engine time. The environment belongs to the whole
 * process, so a variable left set would reach later loads.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/platform/Files.h"
#include "engine/sdk/AdMediation.h"
#include "engine/sdk/PublisherKit.h"
#include "support/EngineFixture.h"

using engine::sdk::AdError;
using engine::sdk::AdInfo;
using engine::sdk::AdNetworkSettings;
using engine::sdk::PublisherKit;
using testing_support::EngineTest;
using testing_support::LogCapture;
using testing_support::TempDir;

namespace {
// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
    // The final 1 makes setenv replace a value that is already there.
    ScopedEnv(const char* name, const char* value) : m_Name(name) { setenv(name, value, 1); }
    ~ScopedEnv() { unsetenv(m_Name); }

private:
    // Only the pointer is kept and the destructor uses it again, so the name must outlive the
    // object; string literals do.
    const char* m_Name;
};
} // namespace

// Sources merge field by field, so a later one replaces only what it names. The duration goes from
// 20 in the assets to 6 in the data directory and 3 in the environment, while the latency stays at
// the assets' 2.
TEST(AdNetworkSettingsTest, TheDataDirectoryOverridesTheAssetsAndTheEnvironmentOverridesBoth) {
    TempDir assets, data;
    engine::files::WriteTextAtomic(assets.File("AdNetwork.json"),
                                   R"({"fillRate": 0.5, "adDuration": 20, "loadLatency": 2, "network": "Shipped"})");
    engine::files::WriteTextAtomic(data.File("AdNetwork.json"), R"({"adDuration": 6})");
    AdNetworkSettings s = AdNetworkSettings::Load(assets.path(), data.path());
    EXPECT_FLOAT_EQ(s.fillRate, 0.5f);
    EXPECT_FLOAT_EQ(s.adDuration, 6.0f);
    EXPECT_FLOAT_EQ(s.loadLatency, 2.0f);
    EXPECT_EQ(s.network, "Shipped");
    {
        // The inner block ends both variables before the defaults are checked below; otherwise the
        // fill rate there would still be 0.25.
        ScopedEnv length("SKYACE_AD_LENGTH", "3");
        ScopedEnv fill("SKYACE_AD_FILL_RATE", "0.25");
        AdNetworkSettings e = AdNetworkSettings::Load(assets.path(), data.path());
        EXPECT_FLOAT_EQ(e.adDuration, 3.0f);
        EXPECT_FLOAT_EQ(e.fillRate, 0.25f);
    }
    // No files at all: the defaults.
    TempDir empty;
    AdNetworkSettings d = AdNetworkSettings::Load(empty.path(), "");
    EXPECT_FLOAT_EQ(d.fillRate, AdNetworkSettings{}.fillRate);
}

TEST(AdNetworkSettingsTest, ProfilesChooseAlwaysNeverOrSlowFill) {
    struct Case {
        const char* profile;
        float fill, showFail, latency;
    };
    // Fields a profile leaves alone are expected to equal a default object's, so the table holds
    // when a default changes.
    const AdNetworkSettings base;
    const Case cases[] = {
        {"always-fill", 1, 0, base.loadLatency},
        {"never-fill", 0, base.showFailRate, base.loadLatency},
        {"slow", base.fillRate, base.showFailRate, 8},
    };
    TempDir empty;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.profile);
        // Lives for one pass of the loop, so no profile from the environment is left when the
        // file's profile is tested.
        ScopedEnv env("SKYACE_AD_PROFILE", c.profile);
        AdNetworkSettings s = AdNetworkSettings::Load(empty.path(), "");
        EXPECT_FLOAT_EQ(s.fillRate, c.fill);
        EXPECT_FLOAT_EQ(s.showFailRate, c.showFail);
        EXPECT_FLOAT_EQ(s.loadLatency, c.latency);
    }
    // A file's profile comes first, its own fields after it.
    TempDir data;
    // The profile sets the fill rate to 0 and leaves the latency alone, then the file's own field
    // makes the latency 0.2.
    engine::files::WriteTextAtomic(data.File("AdNetwork.json"), R"({"profile": "never-fill", "loadLatency": 0.2})");
    AdNetworkSettings s = AdNetworkSettings::Load(empty.path(), data.path());
    EXPECT_FLOAT_EQ(s.fillRate, 0);
    EXPECT_FLOAT_EQ(s.loadLatency, 0.2f);
}

TEST(AdNetworkSettingsTest, BadValuesAreReportedAndKeptInRange) {
    LogCapture log;
    TempDir data;
    // Text that does not parse is logged as an error and the load still returns usable settings,
    // with the default fill rate.
    engine::files::WriteTextAtomic(data.File("AdNetwork.json"), "{ not json");
    AdNetworkSettings broken = AdNetworkSettings::Load("", data.path());
    EXPECT_TRUE(log.ContainsError("not a JSON object"));
    EXPECT_FLOAT_EQ(broken.fillRate, AdNetworkSettings{}.fillRate);

    // Rates are held between 0 and 1, so 7 becomes 1 and -1 becomes 0. The latency of -3 becomes
    // 0, and closing after 9 is cut to the ad's length of 4.
    engine::files::WriteTextAtomic(data.File("AdNetwork.json"),
                                   R"({"fillRate": 7, "showFailRate": -1, "adDuration": 4, "interstitialCloseAfter": 9,
                                       "loadLatency": -3, "profile": "sometimes"})");
    // A value that is no number is reported with the variable's name and text, and the latency
    // still ends within range.
    ScopedEnv junk("SKYACE_AD_LATENCY", "soon");
    AdNetworkSettings s = AdNetworkSettings::Load("", data.path());
    EXPECT_FLOAT_EQ(s.fillRate, 1);
    EXPECT_FLOAT_EQ(s.showFailRate, 0);
    EXPECT_FLOAT_EQ(s.loadLatency, 0);
    EXPECT_FLOAT_EQ(s.interstitialCloseAfter, 4); // never later than the ad's end
    EXPECT_TRUE(log.ContainsError("unknown profile"));
    EXPECT_TRUE(log.ContainsError("SKYACE_AD_LATENCY=soon is not a number"));
}

namespace {
// Gives each test initialised ads with chance taken out, and listeners that record failure codes
// and rewards.
class AdMediationTest : public EngineTest {
protected:
    void SetUp() override {
        // The base set-up comes first, because ads() reaches through the engine.
        EngineTest::SetUp();
        // A fill rate of 1 and a show failure rate of 0 leave no outcome to luck, so a failure in
        // a test comes from what the test did.
        ads().settings.fillRate = 1;
        ads().settings.showFailRate = 0;
        ads().Init("0123456789");
        ads().rewardedShowFailed.Add([this](AdError e, AdInfo) { rewardedFailures.push_back(e.code); });
        ads().interstitialShowFailed.Add([this](AdError e, AdInfo) { interstitialFailures.push_back(e.code); });
        ads().rewardedRewarded.Add([this](AdInfo) { ++rewards; });
        Frames(30);
    }
    engine::sdk::AdMediation& ads() { return engine().ads(); }
    // Codes are kept in the order they arrive, so comparing a whole list also catches a repeated
    // or missing report.
    std::vector<int> rewardedFailures, interstitialFailures;
    int rewards = 0;
};
} // namespace

TEST_F(AdMediationTest, AShowWhileAnAdIsUpOrWithNoneLoadedFailsWithItsReason) {
    ads().ShowInterstitial(); // nothing loaded yet
    Frames(1);
    ASSERT_EQ(interstitialFailures, std::vector<int>{engine::sdk::NoAdLoaded});
    ads().LoadRewardedVideo();
    ads().LoadInterstitial();
    // Frames are a fiftieth of a second, as the countdown test shows, so 60 of them give both
    // loads 1.2 seconds.
    Frames(60);
    ads().ShowRewardedVideo();
    // Both calls are refused for the ad on screen and not for a missing one, so each reports
    // AdAlreadyShowing.
    ads().ShowInterstitial(); // loaded, but the video is up
    ads().ShowRewardedVideo();
    Frames(1);
    EXPECT_EQ(interstitialFailures, (std::vector<int>{engine::sdk::NoAdLoaded, engine::sdk::AdAlreadyShowing}));
    EXPECT_EQ(rewardedFailures, std::vector<int>{engine::sdk::AdAlreadyShowing});
    EXPECT_TRUE(ads().IsInterstitialReady()); // kept for later
    // The video has to finish before the next show, which would otherwise be refused as well.
    ASSERT_TRUE(WatchAd());
    EXPECT_EQ(rewards, 1);
    // A network failure loses the loaded ad.
    ads().ForceNextShow(false);
    // With the failure rate at 0, only the forced result makes this show fail. Unlike the refusal
    // above, which kept the interstitial ready, this failure uses it up.
    ads().ShowInterstitial();
    Frames(1);
    EXPECT_EQ(interstitialFailures.back(), engine::sdk::NetworkError);
    EXPECT_FALSE(ads().IsInterstitialReady());
}

TEST_F(AdMediationTest, TheAdsTapIsReportedOnceAndTheCountdownRunsInRealTime) {
    int clicks = 0;
    ads().rewardedClicked.Add([&](AdInfo) { ++clicks; });
    ads().LoadRewardedVideo();
    Frames(60);
    ads().ShowRewardedVideo();
    // Read from the settings, so the test follows whatever duration is in force.
    const float length = ads().settings.adDuration;
    EXPECT_FLOAT_EQ(ads().Remaining(), length);
    // Fifty frames make one second, and the tolerance of 0.05 allows for two frames of drift.
    Frames(50); // the game is paused, and the ad still counts down
    EXPECT_TRUE(engine().IsGamePaused());
    EXPECT_NEAR(ads().Remaining(), length - 1.0f, 0.05f);
    ads().Click();
    ads().Click();
    // Checked without stepping a frame, so the listener has to be called within Click itself.
    EXPECT_EQ(clicks, 1);
}

TEST_F(AdMediationTest, ThePublisherKitStartsItsServicesOnceWhenTheApplicationLoads) {
    LogCapture log;
    // Set before the kit is created and kept through the two frames in which it starts, so the key
    // is there when the partner service is initialised.
    setenv("SKYACE_PARTNER_SDK_KEY", "partner-key", 1);
    PublisherKit::OnApplicationLoaded(scene());
    PublisherKit::OnApplicationLoaded(scene()); // finds its object: no second one
    ASSERT_NE(scene().Find(PublisherKit::ObjectName), nullptr);
    EXPECT_EQ(scene().FindObjectsOfType<PublisherKit>().size(), 1u);
    Frames(2);
    unsetenv("SKYACE_PARTNER_SDK_KEY");
    // The reference is used again at the end, to show that the second kit added no activation.
    auto& s = PublisherKit::Current();
    EXPECT_EQ(s.partnerAds.SdkKey(), "partner-key");
    EXPECT_TRUE(s.partnerAds.IsInitialized());
    EXPECT_TRUE(s.social.IsInitialized());
    EXPECT_TRUE(s.social.AdvertiserTrackingEnabled());
    EXPECT_EQ(s.social.Activations(), 1);
    EXPECT_TRUE(log.Contains("partner ad service initialised"));

    // A second start-up object under another name removes itself with a warning.
    engine::GameObject* second = scene().CreateObject("AnotherKit");
    second->AddComponent<PublisherKit>();
    Frames(2);
    EXPECT_TRUE(log.Contains("warning: PublisherKit"));
    EXPECT_EQ(scene().Find("AnotherKit"), nullptr);
    EXPECT_EQ(s.social.Activations(), 1);
}

TEST_F(AdMediationTest, ThePublisherKitReportsAnActivationToASocialServiceAlreadyUp) {
    auto& s = PublisherKit::Current();
    // Initialised by hand before the kit exists, so the kit meets a running service. It then adds
    // just the activation, and the total of 1 shows that Init alone does not count as one.
    s.social.Init({});
    Frames(1);
    PublisherKit::OnApplicationLoaded(scene());
    Frames(2);
    EXPECT_EQ(s.social.Activations(), 1);
    EXPECT_FALSE(s.social.AdvertiserTrackingEnabled()); // only its own start-up switches it on
}
