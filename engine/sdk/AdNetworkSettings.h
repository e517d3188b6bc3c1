#pragma once
#include <string>

namespace engine::sdk {

// How the simulated ad network behaves. Read from "AdNetwork.json" in the assets directory, then
// from a file of that name in the data directory (a player's or tester's own choice), then from the
// environment:
//   SKYACE_AD_PROFILE    "always-fill", "never-fill" or "slow" (a preset applied first)
//   SKYACE_AD_FILL_RATE  0..1, SKYACE_AD_SHOW_FAIL_RATE 0..1
//   SKYACE_AD_LENGTH     seconds an ad plays, SKYACE_AD_LATENCY seconds a load takes
// Each file may hold a "profile" and any of the fields by name. Values out of range are clamped.
struct AdNetworkSettings {
    float fillRate = 0.9f;               // chance that a load finds an ad
    float showFailRate = 0.05f;          // chance that showing a loaded ad fails on the network
    float loadLatency = 1.0f;            // seconds from a load request to its answer
    float initLatency = 0.5f;            // seconds from start-up to the service being ready
    float adDuration = 15.0f;            // seconds an ad plays
    float interstitialCloseAfter = 5.0f; // seconds before an interstitial offers its close control
    double rewardedRevenue = 0.012;      // US dollars per impression
    double interstitialRevenue = 0.006;
    std::string network = "SimulatedNetwork";
    std::string country = "ZZ";

    // Applies a preset by name; false for an unknown one (nothing changes).
    bool ApplyProfile(const std::string& profile);
    // Applies the fields a JSON text holds; false (and a logged error) when it is not valid JSON.
    bool ApplyJson(const std::string& text, const std::string& where);
    void ApplyEnvironment();
    void Clamp();

    static AdNetworkSettings Load(const std::string& assetsDir, const std::string& dataDir);
};

} // namespace engine::sdk
