/*
 * Builds the simulated ad network's settings by laying sources over the defaults: up to two JSON
 * files, then environment variables, then a clamp. Load fixes that order, and a source overwrites
 * only the fields it names, so the later one wins. Ranges are checked in Clamp alone; settings
 * filled through ApplyJson or ApplyEnvironment directly can hold out-of-range values until it
 * runs.
 */
#include "engine/sdk/AdNetworkSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"

namespace engine::sdk {

namespace {
constexpr const char* FileName = "AdNetwork.json";

// A missing key or a value of the wrong JSON type leaves out as it was, so the earlier source's
// value stays. A fillRate written as the string "0.5" is therefore passed over, without a log
// line.
template <class T> void Read(const nlohmann::json& j, const char* key, T& out) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if constexpr (std::is_same_v<T, std::string>) {
        if (it->is_string()) out = it->template get<std::string>();
    } else {
        if (it->is_number()) out = it->template get<T>();
    }
}

std::optional<float> EnvNumber(const char* name) {
    const char* v = std::getenv(name);
    if (!v || !*v) return std::nullopt;
    char* end = nullptr;
    float f = std::strtof(v, &end);
    // The whole text has to be a number: "0.5x" stops at the x and is rejected. strtof also
    // accepts "nan" and "inf", hence the finite check.
    if (end == v || *end != '\0' || !std::isfinite(f)) {
        Log::Error(std::string("ad network: ") + name + "=" + v + " is not a number; ignored");
        return std::nullopt;
    }
    return f;
}

float Finite(float v, float fallback) { return std::isfinite(v) ? v : fallback; }
} // namespace

bool AdNetworkSettings::ApplyProfile(const std::string& profile) {
    if (profile == "always-fill") {
        fillRate = 1;
        showFailRate = 0;
    } else if (profile == "never-fill") {
        fillRate = 0;
    } else if (profile == "slow") {
        loadLatency = 8;
        initLatency = 4;
    } else {
        return false;
    }
    return true;
}

bool AdNetworkSettings::ApplyJson(const std::string& text, const std::string& where) {
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Error("ad network: " + where + " is not a JSON object; its settings are ignored");
        return false;
    }
    std::string profile;
    Read(j, "profile", profile);
    // The profile goes in before the single fields so that they can refine it: "slow" with a
    // loadLatency of 2 gives 2 seconds to load and still 4 to initialise.
    if (!profile.empty() && !ApplyProfile(profile)) Log::Error("ad network: unknown profile \"" + profile + "\" in " + where);
    Read(j, "fillRate", fillRate);
    Read(j, "showFailRate", showFailRate);
    Read(j, "loadLatency", loadLatency);
    Read(j, "initLatency", initLatency);
    Read(j, "adDuration", adDuration);
    Read(j, "interstitialCloseAfter", interstitialCloseAfter);
    Read(j, "rewardedRevenue", rewardedRevenue);
    Read(j, "interstitialRevenue", interstitialRevenue);
    Read(j, "network", network);
    Read(j, "country", country);
    return true;
}

void AdNetworkSettings::ApplyEnvironment() {
    if (const char* p = std::getenv("SKYACE_AD_PROFILE"); p && *p && !ApplyProfile(p))
        Log::Error(std::string("ad network: unknown profile SKYACE_AD_PROFILE=") + p);
    if (auto v = EnvNumber("SKYACE_AD_FILL_RATE")) fillRate = *v;
    if (auto v = EnvNumber("SKYACE_AD_SHOW_FAIL_RATE")) showFailRate = *v;
    if (auto v = EnvNumber("SKYACE_AD_LENGTH")) adDuration = *v;
    if (auto v = EnvNumber("SKYACE_AD_LATENCY")) loadLatency = *v;
}

void AdNetworkSettings::Clamp() {
    // Finite comes first because std::clamp passes a NaN through, as its comparisons are all
    // false.
    fillRate = std::clamp(Finite(fillRate, 0), 0.0f, 1.0f);
    showFailRate = std::clamp(Finite(showFailRate, 0), 0.0f, 1.0f);
    // An hour bounds every wait, so a typo cannot stall the game for good.
    loadLatency = std::clamp(Finite(loadLatency, 0), 0.0f, 3600.0f);
    initLatency = std::clamp(Finite(initLatency, 0), 0.0f, 3600.0f);
    adDuration = std::clamp(Finite(adDuration, 0), 0.0f, 3600.0f);
    // Needs adDuration already clamped, since that is its upper bound: with a 3 second ad, a
    // setting of 5 becomes 3.
    interstitialCloseAfter = std::clamp(Finite(interstitialCloseAfter, 0), 0.0f, adDuration);
    if (!std::isfinite(rewardedRevenue) || rewardedRevenue < 0) rewardedRevenue = 0;
    if (!std::isfinite(interstitialRevenue) || interstitialRevenue < 0) interstitialRevenue = 0;
}

AdNetworkSettings AdNetworkSettings::Load(const std::string& assetsDir, const std::string& dataDir) {
    AdNetworkSettings s;
    for (const std::string& dir : {assetsDir, dataDir}) {
        if (dir.empty()) continue;
        const std::string path = files::Join(dir, FileName);
        if (!files::Exists(path)) continue;
        if (auto text = files::ReadText(path)) s.ApplyJson(*text, path);
    }
    s.ApplyEnvironment();
    s.Clamp();
    return s;
}

} // namespace engine::sdk
