#pragma once
#include <functional>
#include <string>

#include "engine/scene/BindableEvent.h"
#include "engine/scene/GameObject.h"
#include "engine/sdk/AdMediation.h"

namespace skyace {

// The game's adverts: consent on first start, one rewarded video and one interstitial kept loaded,
// shown on request, at most one interstitial every 180 seconds, and ad events for analytics.
class ISProvider : public engine::Component {
    SKY_TYPE(ISProvider, engine::Component)
public:
    static constexpr float InterstitialInterval = 180.0f;
    static constexpr float RetryDelay = 2.0f;

    int ExecutionOrder() const override { return -10; }
    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

    void GdprAccept(bool value);
    void InitializeHandler();
    void ShowReward(std::function<void()> onComplete = {}, std::function<void()> onFail = {});
    bool ShowInterstitial(std::function<void()> onComplete = {}, std::function<void()> onFail = {});
    void LoadReward();
    void LoadInterstitial();

    bool IsRewardReady() const;
    bool IsIterstitialReady() const;

    // SDK callbacks.
    void ReardedVideoOnAdOpenedEvent(const engine::sdk::AdInfo* info);
    void ReardedVideoOnAdClosedEvent(const engine::sdk::AdInfo* info);
    void ReardedVideoOnAdAvailable(const engine::sdk::AdInfo* info);
    void ReardedVideoOnAdUnavailable();
    void ReardedVideoOnAdShowFailedEvent(const engine::sdk::AdError& error, const engine::sdk::AdInfo* info);
    void ReardedVideoOnAdRewardedEvent(const engine::sdk::AdInfo* info);
    void ReardedVideoOnAdClickedEvent(const engine::sdk::AdInfo* info);
    void InterstitialOnAdReadyEvent(const engine::sdk::AdInfo* info);
    void InterstitialOnAdLoadFailed(const engine::sdk::AdError& error);
    void InterstitialOnAdOpenedEvent(const engine::sdk::AdInfo* info);
    void InterstitialOnAdClickedEvent(const engine::sdk::AdInfo* info);
    void InterstitialOnAdShowSucceededEvent(const engine::sdk::AdInfo* info);
    void InterstitialOnAdShowFailedEvent(const engine::sdk::AdError& error, const engine::sdk::AdInfo* info);
    void InterstitialOnAdClosedEvent(const engine::sdk::AdInfo* info);
    void BannerOnAdLoadedEvent(const engine::sdk::AdInfo* info);
    void BannerOnAdClickedEvent(const engine::sdk::AdInfo* info);
    void ImpressionDataReadyEvent(const engine::sdk::ImpressionData& data);

    engine::Ref<engine::GameObject> m_GdprWindow;
    engine::BindableEvent<> OnInterstitialComplete;
    engine::BindableEvent<> OnRewardComplete;
    engine::BindableEvent<> OnInterstitialFail;
    engine::BindableEvent<> OnRewardFail;
    engine::BindableEvent<bool> OnRewardReady;
    engine::BindableEvent<bool> OnInterstitialReady;
    float LastTime() const { return m_LastTime; }

    // The application key handed to the ad service: a build setting (SKYACE_AD_APP_KEY), never
    // written into the code.
    static std::string AppKey();

    void Reflect(engine::Reflector& r) override;

private:
    static float Now();
    void SubscribeSdk();
    void UnsubscribeSdk();
    // Asks the network again after the retry delay (in real time: it runs while an ad pauses the game).
    void RetryLater(bool rewarded);
    // True (and `onFail` called back) when an ad is already on screen.
    bool RefuseWhileAdShows(const char* what, std::function<void()> onFail);
    float m_LastTime = 0;
    bool m_RewardRetryPending = false, m_InterstitialRetryPending = false;
    bool m_Subscribed = false;
};

} // namespace skyace
