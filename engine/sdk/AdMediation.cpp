#include "engine/sdk/AdMediation.h"

#include "engine/Engine.h"
#include "engine/core/Log.h"

namespace engine::sdk {

namespace {
void Later(float seconds, std::function<void()> fn) { Engine::Current().scheduler().Invoke(seconds, std::move(fn)); }
} // namespace

void AdMediation::ValidateIntegration() { Log::Info("ad mediation: integration of the simulated network is valid"); }

void AdMediation::Init(const std::string& appKey) {
    (void)appKey; // the simulated network accepts any key
    Later(settings.initLatency, [this] {
        m_Initialized = true;
        onInitializationCompleted.Raise();
    });
}

bool AdMediation::DrawLoad() {
    if (m_ForcedLoad >= 0) {
        bool r = m_ForcedLoad == 1;
        m_ForcedLoad = -1;
        return r;
    }
    return Engine::Current().random().Value() < settings.fillRate;
}

bool AdMediation::DrawShow() {
    if (m_ForcedShow >= 0) {
        bool r = m_ForcedShow == 1;
        m_ForcedShow = -1;
        return r;
    }
    return Engine::Current().random().Value() >= settings.showFailRate;
}

void AdMediation::LoadRewardedVideo() {
    if (!m_Initialized || m_RewardedLoading || m_RewardedLoaded) return;
    m_RewardedLoading = true;
    Later(settings.loadLatency, [this] {
        m_RewardedLoading = false;
        m_RewardedLoaded = DrawLoad();
        if (m_RewardedLoaded) rewardedAvailable.Raise(Info("rewarded"));
        else rewardedUnavailable.Raise();
    });
}

void AdMediation::LoadInterstitial() {
    if (!m_Initialized || m_InterstitialLoading || m_InterstitialLoaded) return;
    m_InterstitialLoading = true;
    Later(settings.loadLatency, [this] {
        m_InterstitialLoading = false;
        m_InterstitialLoaded = DrawLoad();
        if (m_InterstitialLoaded) interstitialReady.Raise(Info("interstitial"));
        else interstitialLoadFailed.Raise({509, "no fill"});
    });
}

void AdMediation::ShowRewardedVideo(const std::string& placement) {
    (void)placement;
    AdInfo info = Info("rewarded");
    if (m_Showing) return; // one full-screen ad at a time: a second request while one is up is ignored
    if (!m_RewardedLoaded || !DrawShow()) {
        Later(0.0f, [this, info] { rewardedShowFailed.Raise({520, "no ad to show"}, info); });
        return;
    }
    m_RewardedLoaded = false;
    m_Showing = true;
    Later(0.0f, [this, info] {
        rewardedOpened.Raise(info);
        onImpressionDataReady.Raise({info.adNetwork, info.adUnit, 0.01, "{\"adUnit\":\"rewarded\"}"});
    });
    Later(settings.adDuration, [this, info] {
        rewardedRewarded.Raise(info);
        m_Showing = false;
        rewardedClosed.Raise(info);
        rewardedUnavailable.Raise();
    });
}

void AdMediation::ShowInterstitial(const std::string& placement) {
    (void)placement;
    AdInfo info = Info("interstitial");
    if (m_Showing) return;
    if (!m_InterstitialLoaded || !DrawShow()) {
        Later(0.0f, [this, info] { interstitialShowFailed.Raise({520, "no ad to show"}, info); });
        return;
    }
    m_InterstitialLoaded = false;
    m_Showing = true;
    Later(0.0f, [this, info] {
        interstitialOpened.Raise(info);
        interstitialShowSucceeded.Raise(info);
        onImpressionDataReady.Raise({info.adNetwork, info.adUnit, 0.005, "{\"adUnit\":\"interstitial\"}"});
    });
    Later(settings.adDuration, [this, info] {
        m_Showing = false;
        interstitialClosed.Raise(info);
    });
}

} // namespace engine::sdk
