#pragma once
#include <map>
#include <string>

#include "engine/core/Event.h"

namespace engine::sdk {

struct AdInfo {
    std::string adNetwork;
    std::string adUnit;
    std::string ToString() const { return adNetwork + "/" + adUnit; }
};

struct AdError {
    int code = 0;
    std::string description;
};

struct ImpressionData {
    std::string adNetwork;
    std::string adUnit;
    double revenue = 0;
    std::string allData; // the full record as JSON text
};

// Local stand-in for the ad mediation service: a simulated network with a fill rate, failures and
// latency as settings, a full-screen ad that stays up for a while, and callbacks delivered on the
// main thread through the engine's delayed invocation.
class AdMediation {
public:
    struct Settings {
        float fillRate = 0.9f;       // chance that a load finds an ad
        float showFailRate = 0.05f;  // chance that showing a loaded ad fails
        float loadLatency = 1.0f;    // seconds from a load request to its answer
        float adDuration = 5.0f;     // seconds a full-screen ad stays up
        float initLatency = 0.5f;
        std::string network = "SimulatedNetwork";
    };
    Settings settings;

    void ValidateIntegration();
    void SetConsent(bool consent) { m_Consent = consent; }
    bool Consent() const { return m_Consent; }
    void SetMetaData(const std::string& key, const std::string& value) { m_MetaData[key] = value; }
    const std::map<std::string, std::string>& MetaData() const { return m_MetaData; }
    void ShouldTrackNetworkState(bool track) { m_TrackNetwork = track; }
    bool TracksNetworkState() const { return m_TrackNetwork; }
    void Init(const std::string& appKey);
    bool IsInitialized() const { return m_Initialized; }
    void OnApplicationPause(bool paused) { m_Paused = paused; }

    void LoadRewardedVideo();
    void LoadInterstitial();
    bool IsRewardedVideoAvailable() const { return m_RewardedLoaded; }
    bool IsInterstitialReady() const { return m_InterstitialLoaded; }
    void ShowRewardedVideo(const std::string& placement = "DefaultRewardedVideo");
    void ShowInterstitial(const std::string& placement = "DefaultInterstitial");
    // A full-screen ad is up (the window draws it over the game).
    bool IsShowingAd() const { return m_Showing; }

    Event<> onInitializationCompleted;
    Event<ImpressionData> onImpressionDataReady;

    Event<AdInfo> rewardedOpened, rewardedClosed, rewardedAvailable, rewardedClicked, rewardedRewarded;
    Event<> rewardedUnavailable;
    Event<AdError, AdInfo> rewardedShowFailed;

    Event<AdInfo> interstitialReady, interstitialOpened, interstitialClicked, interstitialShowSucceeded,
        interstitialClosed;
    Event<AdError> interstitialLoadFailed;
    Event<AdError, AdInfo> interstitialShowFailed;

    Event<AdInfo> bannerLoaded, bannerClicked, bannerScreenPresented, bannerScreenDismissed, bannerLeftApplication;
    Event<AdError> bannerLoadFailed;

    // Test hooks: decide the next outcomes instead of drawing them.
    void ForceNextLoad(bool fills) { m_ForcedLoad = fills ? 1 : 0; }
    void ForceNextShow(bool succeeds) { m_ForcedShow = succeeds ? 1 : 0; }

private:
    bool DrawLoad();
    bool DrawShow();
    AdInfo Info(const char* unit) const { return {settings.network, unit}; }

    bool m_Consent = true;
    bool m_TrackNetwork = false;
    bool m_Initialized = false;
    bool m_Paused = false;
    bool m_RewardedLoaded = false, m_RewardedLoading = false;
    bool m_InterstitialLoaded = false, m_InterstitialLoading = false;
    bool m_Showing = false;
    int m_ForcedLoad = -1, m_ForcedShow = -1;
    std::map<std::string, std::string> m_MetaData;
};

} // namespace engine::sdk
