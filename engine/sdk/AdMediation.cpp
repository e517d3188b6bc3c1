/*
 * Simulates an ad network: load and show requests are settled by random draws or a forced result,
 * and the answers go out as events raised from real-time scheduler callbacks. Init has to complete
 * before a load is accepted, a successful load allows one show, and m_Current holds the one ad
 * that is up. Open pauses and mutes the game and starts the ad's timer, Complete marks the ad as
 * run to its end, and Close lets the game go on and raises the closing events. Pending callbacks
 * hold a plain `this`, so the object must outlive them.
 */
#include "engine/sdk/AdMediation.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/sdk/AdScreen.h"

namespace engine::sdk {

namespace {
// The network runs in real time: a paused game (an ad is up) does not stop it.
float RealNow() { return Engine::Current().scheduler().Now(TimeBase::Real); }
void Later(float seconds, std::function<void()> fn) {
    Engine::Current().scheduler().Invoke(seconds, std::move(fn), nullptr, TimeBase::Real);
}

// While an ad is up the game stands still and is silent.
void HoldGame(const void* holder, bool hold) {
    Engine& e = Engine::Current();
    if (hold) e.HoldGamePause(holder);
    else e.ReleaseGamePause(holder);
    e.audio().SetMuted(hold);
}

const char* UnitName(AdFormat f) { return f == AdFormat::RewardedVideo ? "rewarded" : "interstitial"; }
} // namespace

void AdMediation::ValidateIntegration() { Log::Info("ad mediation: integration of the simulated network is valid"); }

void AdMediation::Init(const std::string& appKey) {
    (void)appKey; // the simulated network accepts any key
    Later(settings.initLatency, [this] {
        // Set before the event, so that a handler can start loading at once. A load asked for
        // earlier is dropped without any event.
        m_Initialized = true;
        onInitializationCompleted.Raise();
    });
}

AdInfo AdMediation::Info(AdFormat format) const { return {settings.network, UnitName(format)}; }

bool AdMediation::DrawLoad() {
    // A forced result serves one draw and is then cleared, using no random number. Negative means
    // none, 1 a fill, any other value a failed load.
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
    // The test runs the other way from DrawLoad's, as this rate counts failures: at 0.5 a draw of
    // 0.2 fails and 0.7 shows.
    return Engine::Current().random().Value() >= settings.showFailRate;
}

void AdMediation::LoadRewardedVideo() {
    if (!m_Initialized || m_RewardedLoading || m_RewardedLoaded) return;
    m_RewardedLoading = true;
    Later(settings.loadLatency, [this] {
        // Both flags are settled before the event, so a handler told of no video can ask for
        // another load straight away.
        m_RewardedLoading = false;
        m_RewardedLoaded = DrawLoad();
        if (m_RewardedLoaded) rewardedAvailable.Raise(Info(AdFormat::RewardedVideo));
        else rewardedUnavailable.Raise();
    });
}

void AdMediation::LoadInterstitial() {
    if (!m_Initialized || m_InterstitialLoading || m_InterstitialLoaded) return;
    m_InterstitialLoading = true;
    Later(settings.loadLatency, [this] {
        m_InterstitialLoading = false;
        m_InterstitialLoaded = DrawLoad();
        if (m_InterstitialLoaded) interstitialReady.Raise(Info(AdFormat::Interstitial));
        else interstitialLoadFailed.Raise({NoFill, "no fill"});
    });
}

void AdMediation::ShowRewardedVideo(const std::string& placement) { Show(AdFormat::RewardedVideo, placement); }
void AdMediation::ShowInterstitial(const std::string& placement) { Show(AdFormat::Interstitial, placement); }

void AdMediation::Show(AdFormat format, const std::string& placement) {
    const bool rewarded = format == AdFormat::RewardedVideo;
    bool& loaded = rewarded ? m_RewardedLoaded : m_InterstitialLoaded;
    if (m_Current) return Fail(format, {AdAlreadyShowing, "another ad is showing"});
    if (!loaded) return Fail(format, {NoAdLoaded, "no ad loaded"});
    // Drawn last, so a request refused above uses up neither a forced result nor a random number.
    if (!DrawShow()) {
        // The network lost the ad it had: it has to be loaded again.
        loaded = false;
        Fail(format, {NetworkError, "the network failed to show the ad"});
        if (rewarded) Later(0.0f, [this] { rewardedUnavailable.Raise(); });
        return;
    }
    loaded = false;
    Open(format, placement);
}

void AdMediation::Fail(AdFormat format, AdError error) {
    AdInfo info = Info(format);
    Later(0.0f, [this, format, error, info] {
        if (format == AdFormat::RewardedVideo) rewardedShowFailed.Raise(error, info);
        else interstitialShowFailed.Raise(error, info);
    });
}

void AdMediation::Open(AdFormat format, const std::string& placement) {
    Engine& e = Engine::Current();
    const int serial = ++m_Serial;
    m_Current = ShowingAd{format, Info(format), placement, static_cast<int>(e.random().Range(0, 1 << 16)), RealNow()};
    HoldGame(this, true);
    if (e.options().drawUi) m_Layer = AdScreen::Create(e.scene(), *this);
    ImpressionData impression = Impression(*m_Current);
    AdInfo info = m_Current->info;
    // Copies are captured, since the ad may be closed and m_Current emptied before this runs.
    Later(0.0f, [this, format, info, impression] {
        if (format == AdFormat::RewardedVideo) {
            rewardedOpened.Raise(info);
        } else {
            interstitialOpened.Raise(info);
            interstitialShowSucceeded.Raise(info);
        }
        onImpressionDataReady.Raise(impression);
    });
    Later(settings.adDuration, [this, serial] { Complete(serial); });
}

void AdMediation::Complete(int serial) {
    // Close does not cancel the timer of an ad that ends early. If ad 4 was closed and ad 5 is up,
    // the old timer arrives with 4 against m_Serial 5 and must not complete the newer ad.
    if (!m_Current || serial != m_Serial) return; // closed early
    m_Current->completed = true;
    // Nobody can see it or close it: it ends by itself.
    if (!m_Layer) Close();
}

float AdMediation::Elapsed() const { return m_Current ? RealNow() - m_Current->startedAt : 0.0f; }

float AdMediation::Remaining() const {
    if (!m_Current || m_Current->completed) return 0.0f;
    // The clock can pass the end shortly before Complete runs: 15.2 of 15 seconds gives 0, not
    // -0.2.
    return std::max(0.0f, settings.adDuration - Elapsed());
}

// Allows a rewarded video only once it has completed, an interstitial also after its minimum time.
// Close does not ask this; its callers have to.
bool AdMediation::CanClose() const {
    if (!m_Current) return false;
    if (m_Current->completed) return true;
    return m_Current->format == AdFormat::Interstitial && Elapsed() >= settings.interstitialCloseAfter;
}

void AdMediation::Close() {
    if (!m_Current) return;
    // The ad is copied out and m_Current emptied first, so a second Close from a handler does
    // nothing and a handler may show another ad.
    const ShowingAd ad = *m_Current;
    m_Current.reset();
    if (GameObject* layer = m_Layer.get()) {
        layer->SetActive(false);
        Engine::Current().scene().Destroy(layer);
    }
    m_Layer = nullptr;
    // Released before the events: a handler that opens the next ad takes a new hold, which a later
    // release would undo.
    HoldGame(this, false);
    if (ad.format == AdFormat::RewardedVideo) {
        if (ad.completed) rewardedRewarded.Raise(ad.info);
        else Log::Info("ad mediation: rewarded video closed before its end, no reward");
        rewardedClosed.Raise(ad.info);
        // The network has no video until the next load.
        rewardedUnavailable.Raise();
    } else {
        interstitialClosed.Raise(ad.info);
    }
}

void AdMediation::Click() {
    if (!m_Current || m_Current->clicked) return;
    m_Current->clicked = true;
    if (m_Current->format == AdFormat::RewardedVideo) rewardedClicked.Raise(m_Current->info);
    else interstitialClicked.Raise(m_Current->info);
}

GameObject* AdMediation::Layer() const { return m_Layer.get(); }

// Each call uses up an impression number and adds to the lifetime revenue, so it must run once per
// ad. Open calls it, so an ad closed early still counts.
ImpressionData AdMediation::Impression(const ShowingAd& ad) {
    ImpressionData d;
    const bool rewarded = ad.format == AdFormat::RewardedVideo;
    char id[32];
    std::snprintf(id, sizeof id, "sim-%06d", ++m_Impressions);
    d.impressionId = id;
    d.adNetwork = ad.info.adNetwork;
    d.adUnit = ad.info.adUnit;
    d.placement = ad.placement;
    // The drawn number is folded into the creatives there are: 10 with 4 of them gives creative-2.
    d.creative = "creative-" + std::to_string(ad.creative % AdScreen::CreativeCount());
    d.country = settings.country;
    d.precision = "estimated";
    d.revenue = rewarded ? settings.rewardedRevenue : settings.interstitialRevenue;
    m_LifetimeRevenue += d.revenue;
    d.lifetimeRevenue = m_LifetimeRevenue;
    nlohmann::json j = {{"impressionId", d.impressionId}, {"adNetwork", d.adNetwork},   {"adUnit", d.adUnit},
                        {"placement", d.placement},       {"creative", d.creative},     {"country", d.country},
                        {"precision", d.precision},       {"revenue", d.revenue},       {"lifetimeRevenue", d.lifetimeRevenue},
                        {"currency", "USD"}};
    d.allData = j.dump();
    return d;
}

} // namespace engine::sdk
