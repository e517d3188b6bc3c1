/*
 * Forwards game moments to the engine's analytics service as named events. Awake starts the
 * service if nobody has yet and registers this component with StaticInstances. The level calls
 * send progression events under a shared name format, kills, views and purchases become design
 * events, and the ad calls combine an action with an ad format. No event is queued or remembered
 * here, so the order of events is the order of the calls.
 */
#include "game/services/GAProvider.h"

#include <cstdio>

#include "engine/Engine.h"
#include "game/core/StaticInstances.h"

namespace skyace {

using engine::sdk::AdAction;
using engine::sdk::AdType;
using engine::sdk::ProgressionStatus;

engine::sdk::Analytics& GAProvider::Sdk() { return engine::Engine::Current().analytics(); }

void GAProvider::Awake() {
    // The service belongs to the engine and not to this component, so a second provider finds it
    // running and leaves it alone.
    if (!Sdk().IsInitialized()) Sdk().Initialize(engine::Engine::Current().DataDir());
    StaticInstances::AddInstance<GAProvider>(this);
}

std::string GAProvider::LevelName(int level) {
    char digits[24];
    // The sign is written apart so the padding counts digits only: 7 gives LEVEL_007, -5 gives
    // LEVEL_-005 and 1234 gives LEVEL_1234. Widening before negating keeps the lowest int from
    // overflowing.
    if (level < 0) std::snprintf(digits, sizeof digits, "-%03lld", -static_cast<long long>(level));
    else std::snprintf(digits, sizeof digits, "%03d", level);
    return std::string("LEVEL_") + digits;
}

void GAProvider::LevelStart(int level) { Sdk().ProgressionEvent(ProgressionStatus::Start, LevelName(level)); }
void GAProvider::LevelComplete(int level) { Sdk().ProgressionEvent(ProgressionStatus::Complete, LevelName(level)); }
void GAProvider::LevelFail(int level) { Sdk().ProgressionEvent(ProgressionStatus::Fail, LevelName(level)); }
// The number is not padded, unlike a level's: Kill(5) sends KILL_5.
void GAProvider::Kill(int kill) { Sdk().DesignEvent("KILL_" + std::to_string(kill)); }
void GAProvider::View(const std::string& view) { Sdk().DesignEvent(view); }
void GAProvider::Buy(const std::string& key) { Sdk().DesignEvent("BUY [" + key + "]"); }

void GAProvider::AdInterstrialShow(const std::string& sdk, const std::string& view) {
    Sdk().AdEvent(AdAction::Show, AdType::Interstitial, sdk, view);
}
void GAProvider::AdRewardShow(const std::string& sdk, const std::string& view) {
    Sdk().AdEvent(AdAction::Show, AdType::RewardedVideo, sdk, view);
}
void GAProvider::AdBannerShow(const std::string& sdk, const std::string& view) {
    Sdk().AdEvent(AdAction::Show, AdType::Banner, sdk, view);
}
void GAProvider::AdInterstrialClick(const std::string& sdk, const std::string& view) {
    Sdk().AdEvent(AdAction::Clicked, AdType::Interstitial, sdk, view);
}
void GAProvider::AdRewardClick(const std::string& sdk, const std::string& view) {
    Sdk().AdEvent(AdAction::Clicked, AdType::RewardedVideo, sdk, view);
}
void GAProvider::AdBannerClick(const std::string& sdk, const std::string& view) {
    Sdk().AdEvent(AdAction::Clicked, AdType::Banner, sdk, view);
}
void GAProvider::AdInterstrialRequest(const std::string& sdk, const std::string& view) {
    Sdk().AdEvent(AdAction::Request, AdType::Interstitial, sdk, view);
}
void GAProvider::AdRewardRequest(const std::string& sdk, const std::string& view) {
    Sdk().AdEvent(AdAction::Request, AdType::RewardedVideo, sdk, view);
}
void GAProvider::AdBannerRequest(const std::string& sdk, const std::string& view) {
    Sdk().AdEvent(AdAction::Request, AdType::Banner, sdk, view);
}

} // namespace skyace
