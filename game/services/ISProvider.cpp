/*
 * Runs the game's adverts on top of the engine's ad service. Start applies consent, starts the
 * service and listens for its completion event; InitializeHandler then hooks up the other ad
 * events and loads the first interstitial and rewarded video. The show methods register the
 * caller's callbacks and ask for an ad, and the outcome arrives as SDK events, whose handlers fire
 * and clear those callbacks and get the next ad loaded. Failures go through RetryLater, and
 * m_LastTime is shared by both show methods to space interstitials out.
 */
#include "game/services/ISProvider.h"

#include <cstdlib>

#include "engine/Engine.h"
#include "engine/assets/Reflect.h"
#include "engine/core/Log.h"
#include "game/core/StaticInstances.h"

namespace skyace {

using engine::Log;
using engine::sdk::AdAction;
using engine::sdk::AdError;
using engine::sdk::AdInfo;
using engine::sdk::AdType;

namespace {
engine::sdk::AdMediation& Ads() { return engine::Engine::Current().ads(); }
engine::sdk::Analytics& Analytics() { return engine::Engine::Current().analytics(); }
// Without ad information there is no network or unit to name, so the event is dropped.
void AdEvent(AdAction action, AdType type, const AdInfo* info) {
    if (info) Analytics().AdEvent(action, type, info->adNetwork, info->adUnit);
}
std::string Describe(const AdInfo* info) { return info ? info->ToString() : "(no ad information)"; }
} // namespace

float ISProvider::Now() { return static_cast<float>(engine::Engine::Current().clock().realtimeSinceStartup); }

std::string ISProvider::AppKey() {
    // The environment variable wins over the key compiled in. With neither, the result is an empty
    // string, since a std::string must not be built from a null pointer.
    const char* key = std::getenv("SKYACE_AD_APP_KEY");
#ifdef SKYACE_AD_APP_KEY
    if (!key) key = SKYACE_AD_APP_KEY;
#endif
    return key ? key : "";
}

void ISProvider::Reflect(engine::Reflector& r) { r.Field("m_GdprWindow", m_GdprWindow); }

void ISProvider::Awake() { StaticInstances::AddInstance<ISProvider>(this); }

void ISProvider::Start() {
    auto& prefs = engine::Engine::Current().prefs();
    // The window shows only while no answer is stored; GdprAccept writes the same key. The window
    // itself is optional.
    if (m_GdprWindow) m_GdprWindow->SetActive(!prefs.HasKey("gdpr"));
    Log::Info("ISProvider: validating the ad integration");
    Ads().ValidateIntegration();
    Ads().SetConsent(prefs.GetInt("gdpr", 1) == 1);
    Log::Info("ISProvider: engine Skyace 1.0, initialising the ad service");
    Ads().SetMetaData("do_not_sell", "false");
    Ads().SetMetaData("is_child_directed", "false");
    Ads().ShouldTrackNetworkState(true);
    Ads().Init(AppKey());
    Ads().onInitializationCompleted.Add(this, &ISProvider::InitializeHandler);
    Ads().onImpressionDataReady.Add(this, &ISProvider::ImpressionDataReadyEvent);
    // The interval counts from here as well, so ShowInterstitial refuses during the first 180
    // seconds after Start.
    m_LastTime = Now();
    // Listeners added to these four events before this point are lost, so other components have to
    // register after this Start has run. The interstitial complete and fail events are not reset.
    OnRewardComplete = {};
    OnRewardFail = {};
    OnRewardReady = {};
    OnInterstitialReady = {};
}

void ISProvider::OnApplicationPause(bool paused) {
    Log::Info(std::string("ISProvider: application ") + (paused ? "paused" : "resumed"));
    Ads().OnApplicationPause(paused);
}

// The answer is stored as 1 or 0 under the key Start reads, so a later Start keeps the window
// hidden and applies the same choice.
void ISProvider::GdprAccept(bool value) {
    Ads().SetConsent(value);
    if (m_GdprWindow) m_GdprWindow->SetActive(false);
    engine::Engine::Current().prefs().SetInt("gdpr", value ? 1 : 0);
}

void ISProvider::SubscribeSdk() {
    // A repeated initialisation event must not register everything again. The same flag tells
    // UnsubscribeSdk whether there is anything to take off.
    if (m_Subscribed) return;
    m_Subscribed = true;
    auto& a = Ads();
    const auto key = engine::DelegateKey::Of(this);
    // The ad information is the lambda's own copy, so the pointer handed on is valid only during
    // the call and a handler must not keep it. The lambdas that call handlers capture this, so a
    // subscription added here needs its Remove in UnsubscribeSdk under the same key.
    a.rewardedOpened.Add(key, [this](AdInfo i) { ReardedVideoOnAdOpenedEvent(&i); });
    a.rewardedClosed.Add(key, [this](AdInfo i) { ReardedVideoOnAdClosedEvent(&i); });
    a.rewardedAvailable.Add(key, [this](AdInfo i) { ReardedVideoOnAdAvailable(&i); });
    a.rewardedUnavailable.Add(key, [this] { ReardedVideoOnAdUnavailable(); });
    a.rewardedShowFailed.Add(key, [this](AdError e, AdInfo i) { ReardedVideoOnAdShowFailedEvent(e, &i); });
    a.rewardedRewarded.Add(key, [this](AdInfo i) { ReardedVideoOnAdRewardedEvent(&i); });
    a.rewardedClicked.Add(key, [this](AdInfo i) { ReardedVideoOnAdClickedEvent(&i); });
    a.interstitialReady.Add(key, [this](AdInfo i) { InterstitialOnAdReadyEvent(&i); });
    a.interstitialLoadFailed.Add(key, [this](AdError e) { InterstitialOnAdLoadFailed(e); });
    a.interstitialOpened.Add(key, [this](AdInfo i) { InterstitialOnAdOpenedEvent(&i); });
    a.interstitialClicked.Add(key, [this](AdInfo i) { InterstitialOnAdClickedEvent(&i); });
    a.interstitialShowSucceeded.Add(key, [this](AdInfo i) { InterstitialOnAdShowSucceededEvent(&i); });
    a.interstitialShowFailed.Add(key, [this](AdError e, AdInfo i) { InterstitialOnAdShowFailedEvent(e, &i); });
    a.interstitialClosed.Add(key, [this](AdInfo i) { InterstitialOnAdClosedEvent(&i); });
    a.bannerLoaded.Add(key, [this](AdInfo i) { BannerOnAdLoadedEvent(&i); });
    a.bannerClicked.Add(key, [this](AdInfo i) { BannerOnAdClickedEvent(&i); });
    a.bannerLoadFailed.Add(key, [](AdError e) { Log::Info("ISProvider: banner load failed: " + e.description); });
    a.bannerScreenPresented.Add(key, [](AdInfo i) { Log::Info("ISProvider: banner screen presented " + i.ToString()); });
    a.bannerScreenDismissed.Add(key, [](AdInfo i) { Log::Info("ISProvider: banner screen dismissed " + i.ToString()); });
    a.bannerLeftApplication.Add(key, [](AdInfo i) { Log::Info("ISProvider: banner left application " + i.ToString()); });
}

void ISProvider::UnsubscribeSdk() {
    auto& a = Ads();
    const auto key = engine::DelegateKey::Of(this);
    // These two are added in Start, before m_Subscribed is set, so they come off ahead of the
    // guard. Below it, a component destroyed before initialisation finished would leave them
    // behind, pointing at a dead object.
    a.onInitializationCompleted.Remove(this, &ISProvider::InitializeHandler);
    a.onImpressionDataReady.Remove(this, &ISProvider::ImpressionDataReadyEvent);
    if (!m_Subscribed) return;
    m_Subscribed = false;
    a.rewardedOpened.Remove(key), a.rewardedClosed.Remove(key), a.rewardedAvailable.Remove(key);
    a.rewardedUnavailable.Remove(key), a.rewardedShowFailed.Remove(key), a.rewardedRewarded.Remove(key);
    a.rewardedClicked.Remove(key), a.interstitialReady.Remove(key), a.interstitialLoadFailed.Remove(key);
    a.interstitialOpened.Remove(key), a.interstitialClicked.Remove(key), a.interstitialShowSucceeded.Remove(key);
    a.interstitialShowFailed.Remove(key), a.interstitialClosed.Remove(key), a.bannerLoaded.Remove(key);
    a.bannerClicked.Remove(key), a.bannerLoadFailed.Remove(key), a.bannerScreenPresented.Remove(key);
    a.bannerScreenDismissed.Remove(key), a.bannerLeftApplication.Remove(key);
}

void ISProvider::OnDestroy() { UnsubscribeSdk(); }

void ISProvider::InitializeHandler() {
    // The analytics service follows the ad service's impressions on its own, as records with revenue.
    Analytics().SubscribeToImpressions(Ads());
    // The handlers go in before the loads, so even a result reported at once finds them in place.
    SubscribeSdk();
    LoadInterstitial();
    LoadReward();
}

bool ISProvider::RefuseWhileAdShows(const char* what, std::function<void()> onFail) {
    if (!Ads().IsShowingAd()) return false;
    // The ad on screen keeps its callers' actions: this request alone fails, as a callback.
    Log::Info(std::string("ISProvider: ") + what + " asked for while another ad is showing; it fails");
    // The failure goes through the scheduler and is not called from here. It runs on real time, so
    // a paused game does not hold it back.
    if (onFail) engine::Engine::Current().scheduler().Invoke(0.0f, std::move(onFail), this, engine::TimeBase::Real);
    return true;
}

void ISProvider::ShowReward(std::function<void()> onComplete, std::function<void()> onFail) {
    // The check gets a copy of onFail, so the original is still whole when it is registered below.
    if (RefuseWhileAdShows("a rewarded video", onFail)) return;
    // A video closed without its reward fires neither event and leaves its callbacks registered.
    // Without this clearing, the next reward would run them too.
    OnRewardComplete.RemoveAllListeners();
    OnRewardFail.RemoveAllListeners();
    if (onComplete) OnRewardComplete.AddListener(std::move(onComplete));
    if (onFail) OnRewardFail.AddListener(std::move(onFail));
    // A rewarded video restarts the interstitial interval: one asked for at 100 s holds
    // interstitials back until 280 s.
    m_LastTime = Now();
    Ads().ShowRewardedVideo();
}

// False means no ad was asked for, but the two cases differ: inside the interval neither callback
// will run, while an ad already on screen makes onFail run through the scheduler. True means only
// that the request went out; the callbacks tell how it ended.
bool ISProvider::ShowInterstitial(std::function<void()> onComplete, std::function<void()> onFail) {
    if (Now() - m_LastTime < InterstitialInterval) return false;
    if (RefuseWhileAdShows("an interstitial", onFail)) return false;
    if (onComplete) OnInterstitialComplete.AddListener(std::move(onComplete));
    if (onFail) OnInterstitialFail.AddListener(std::move(onFail));
    m_LastTime = Now();
    Ads().ShowInterstitial();
    return true;
}

// Each format has its own flag, so a waiting interstitial retry does not block one for the
// rewarded video. Rewarded failures at 10.0 s and 10.5 s lead to a single load at 12.0 s. There is
// no limit on how often a retry may follow a retry.
void ISProvider::RetryLater(bool rewarded) {
    bool& pending = rewarded ? m_RewardRetryPending : m_InterstitialRetryPending;
    if (pending) return; // one retry at a time, however many failures led to it
    pending = true;
    engine::Engine::Current().scheduler().Invoke(
        RetryDelay,
        [this, rewarded] {
            (rewarded ? m_RewardRetryPending : m_InterstitialRetryPending) = false;
            // The flag is already down here, so a failure reported from within the load can book
            // the next retry.
            if (rewarded) LoadReward();
            else LoadInterstitial();
        },
        this, engine::TimeBase::Real);
}

void ISProvider::LoadReward() { Ads().LoadRewardedVideo(); }
void ISProvider::LoadInterstitial() { Ads().LoadInterstitial(); }
bool ISProvider::IsRewardReady() const { return Ads().IsRewardedVideoAvailable(); }
bool ISProvider::IsIterstitialReady() const { return Ads().IsInterstitialReady(); }

void ISProvider::ReardedVideoOnAdOpenedEvent(const AdInfo* info) {
    Log::Info("ISProvider: rewarded video opened " + Describe(info));
    AdEvent(AdAction::Request, AdType::RewardedVideo, info);
}
// Closing leaves the callbacks alone, so a reward event that arrives after it still finds them. It
// only sees to the replacement for the used video.
void ISProvider::ReardedVideoOnAdClosedEvent(const AdInfo* info) {
    Log::Info("ISProvider: rewarded video closed " + Describe(info));
    LoadReward();
}
void ISProvider::ReardedVideoOnAdAvailable(const AdInfo* info) {
    Log::Info("ISProvider: rewarded video available " + Describe(info));
    OnRewardReady.Invoke(true);
}
void ISProvider::ReardedVideoOnAdUnavailable() {
    Log::Info("ISProvider: rewarded video unavailable");
    OnRewardReady.Invoke(false);
    // A load that found nothing is not the end: the network may fill the next one.
    RetryLater(true);
}
void ISProvider::ReardedVideoOnAdShowFailedEvent(const AdError& error, const AdInfo* info) {
    Log::Info("ISProvider: rewarded video failed to show: " + error.description + " " + Describe(info));
    // The caller hears of the failure before both lists are emptied. Clearing the completion list
    // too keeps a later reward from reaching a request that has already failed.
    OnRewardFail.Invoke();
    OnRewardComplete.RemoveAllListeners();
    OnRewardFail.RemoveAllListeners();
    RetryLater(true);
}
void ISProvider::ReardedVideoOnAdRewardedEvent(const AdInfo* info) {
    Log::Info("ISProvider: rewarded video granted its reward " + Describe(info));
    OnRewardComplete.Invoke();
    OnRewardComplete.RemoveAllListeners();
    OnRewardFail.RemoveAllListeners();
    // Show is sent here and not on opening, so a video closed without its reward is not counted as
    // shown.
    AdEvent(AdAction::Show, AdType::RewardedVideo, info);
}
void ISProvider::ReardedVideoOnAdClickedEvent(const AdInfo* info) {
    Log::Info("ISProvider: rewarded video clicked " + Describe(info));
    AdEvent(AdAction::Clicked, AdType::RewardedVideo, info);
}
void ISProvider::InterstitialOnAdReadyEvent(const AdInfo* info) {
    Log::Info("ISProvider: interstitial ready " + Describe(info));
    OnInterstitialReady.Invoke(true);
}
void ISProvider::InterstitialOnAdLoadFailed(const AdError& error) {
    Log::Info("ISProvider: interstitial failed to load: " + error.description);
    // A failed load is told to readiness listeners only; callbacks given to ShowInterstitial wait
    // for a show result.
    OnInterstitialReady.Invoke(false);
    RetryLater(false);
}
void ISProvider::InterstitialOnAdOpenedEvent(const AdInfo* info) {
    Log::Info("ISProvider: interstitial opened " + Describe(info));
    AdEvent(AdAction::Request, AdType::Interstitial, info);
}
void ISProvider::InterstitialOnAdClickedEvent(const AdInfo* info) {
    Log::Info("ISProvider: interstitial clicked " + Describe(info));
    AdEvent(AdAction::Clicked, AdType::Interstitial, info);
}
void ISProvider::InterstitialOnAdShowSucceededEvent(const AdInfo* info) {
    Log::Info("ISProvider: interstitial shown " + Describe(info));
    AdEvent(AdAction::Show, AdType::Interstitial, info);
}
void ISProvider::InterstitialOnAdShowFailedEvent(const AdError& error, const AdInfo* info) {
    Log::Info("ISProvider: interstitial failed to show: " + error.description + " " + Describe(info));
    OnInterstitialFail.Invoke();
    OnInterstitialComplete.RemoveAllListeners();
    OnInterstitialFail.RemoveAllListeners();
    RetryLater(false);
}
void ISProvider::InterstitialOnAdClosedEvent(const AdInfo* info) {
    Log::Info("ISProvider: interstitial closed " + Describe(info));
    // Completion means the ad has closed, not that it appeared. ShowInterstitial only adds
    // listeners, so any left uncleared here would run again after the next ad.
    OnInterstitialComplete.Invoke();
    OnInterstitialComplete.RemoveAllListeners();
    OnInterstitialFail.RemoveAllListeners();
    LoadInterstitial();
}
// This class neither loads nor shows banners; it only reports their events, and a finished load is
// what counts as Show.
void ISProvider::BannerOnAdLoadedEvent(const AdInfo* info) {
    Log::Info("ISProvider: banner loaded " + Describe(info));
    AdEvent(AdAction::Show, AdType::Banner, info);
}
void ISProvider::BannerOnAdClickedEvent(const AdInfo* info) {
    Log::Info("ISProvider: banner clicked " + Describe(info));
    AdEvent(AdAction::Clicked, AdType::Banner, info);
}
// Only logged, because InitializeHandler already has the analytics service follow impressions;
// sending it from here too would report it twice.
void ISProvider::ImpressionDataReadyEvent(const engine::sdk::ImpressionData& data) {
    Log::Info("ISProvider: impression " + data.adNetwork + "/" + data.adUnit + " revenue " +
              std::to_string(data.revenue) + " " + data.allData);
}

} // namespace skyace
