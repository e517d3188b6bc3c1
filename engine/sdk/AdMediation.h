#pragma once
#include <map>
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/sdk/AdNetworkSettings.h"

namespace engine {
class GameObject;
}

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

// What the network reports for each ad it shows: who showed what, where, and what it earned.
struct ImpressionData {
    std::string impressionId;
    std::string adNetwork;
    std::string adUnit;
    std::string placement;
    std::string creative;
    std::string country;
    std::string precision; // how the revenue was found: "estimated" for the simulated network
    double revenue = 0;    // US dollars for this impression
    double lifetimeRevenue = 0;
    std::string allData; // the full record as JSON text
};

enum class AdFormat { RewardedVideo, Interstitial };

// Error codes of a failed show.
enum AdErrorCode { NoFill = 509, NoAdLoaded = 520, AdAlreadyShowing = 521, NetworkError = 522 };

// Local stand-in for the ad mediation service: a simulated network with a fill rate, failures and
// latency as settings, and a full-screen ad that plays for a while. While an ad is up the game is
// paused and muted and, when the engine draws a UI, a full-screen layer shows the ad and alone takes
// input; a run that draws nothing plays the ad out unseen and closes it at its end. Callbacks arrive
// on the main thread through the engine's delayed invocation, in real time.
class AdMediation {
public:
    using Settings = AdNetworkSettings;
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
    // Every request ends in a show-failed callback or, later, a close.
    void ShowRewardedVideo(const std::string& placement = "DefaultRewardedVideo");
    void ShowInterstitial(const std::string& placement = "DefaultInterstitial");

    // The ad on screen, if any.
    struct ShowingAd {
        AdFormat format;
        AdInfo info;
        std::string placement;
        int creative = 0;    // which of the generated creatives it shows
        float startedAt = 0; // real time
        bool completed = false;
        bool clicked = false;
    };
    bool IsShowingAd() const { return m_Current.has_value(); }
    const ShowingAd* Current() const { return m_Current ? &*m_Current : nullptr; }
    // Seconds the current ad has played, and seconds left until it is complete.
    float Elapsed() const;
    float Remaining() const;
    // Whether the close control is offered: an interstitial after a few seconds, a rewarded video
    // only once it has played to its end.
    bool CanClose() const;
    // The player closes the ad (the close control, or the back key at any time). A rewarded video
    // closed before its end grants nothing.
    void Close();
    // The player taps the ad's call to action; reported once per ad.
    void Click();
    // The full-screen layer of the current ad; none when nothing is drawn.
    GameObject* Layer() const;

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
    AdInfo Info(AdFormat format) const;
    void Show(AdFormat format, const std::string& placement);
    void Fail(AdFormat format, AdError error);
    void Open(AdFormat format, const std::string& placement);
    void Complete(int serial);
    ImpressionData Impression(const ShowingAd& ad);

    bool m_Consent = true;
    bool m_TrackNetwork = false;
    bool m_Initialized = false;
    bool m_Paused = false;
    bool m_RewardedLoaded = false, m_RewardedLoading = false;
    bool m_InterstitialLoaded = false, m_InterstitialLoading = false;
    std::optional<ShowingAd> m_Current;
    int m_Serial = 0; // tells a finished ad's pending calls from the current one's
    int m_Impressions = 0;
    double m_LifetimeRevenue = 0;
    Ref<GameObject> m_Layer;
    int m_ForcedLoad = -1, m_ForcedShow = -1;
    std::map<std::string, std::string> m_MetaData;
};

} // namespace engine::sdk
