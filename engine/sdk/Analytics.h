#pragma once
#include <string>
#include <vector>

#include "engine/sdk/AdMediation.h"

namespace engine::sdk {

enum class ProgressionStatus { Start, Complete, Fail };
enum class AdAction { Request, Show, Clicked };
enum class AdType { RewardedVideo, Interstitial, Banner };

const char* ToString(ProgressionStatus s);
const char* ToString(AdAction a);
const char* ToString(AdType t);

// Local stand-in for the analytics service: every event is appended as one JSON line to
// "analytics.jsonl" in the data directory, and the latest events are kept in memory.
class Analytics {
public:
    struct Event {
        std::string kind; // "progression", "design", "ad" or "impression"
        std::string name;
        std::string status;    // progression
        std::string adType;    // ad
        std::string sdk;       // ad; impression: the ad network
        std::string placement; // ad, impression
        double revenue = 0;    // impression, in US dollars
        std::string record;    // impression: the ad service's full record as JSON text
    };

    // Starts the service with the build's keys; events before this are dropped.
    void Initialize(const std::string& dataDir, const std::string& gameKey = "");
    bool IsInitialized() const { return m_Initialized; }

    void ProgressionEvent(ProgressionStatus status, const std::string& name);
    void DesignEvent(const std::string& name);
    void AdEvent(AdAction action, AdType type, const std::string& sdk, const std::string& placement);

    // Follows the ad service's impressions: each one is logged as an impression record with its
    // revenue (the ad service's data, not one of the game's events). Subscribing again changes nothing.
    void SubscribeToImpressions(AdMediation& ads);
    void ImpressionEvent(const ImpressionData& impression);

    const std::vector<Event>& Events() const { return m_Events; }
    void ClearEvents() { m_Events.clear(); }

private:
    void Send(const Event& e);
    bool m_Initialized = false;
    std::string m_File;
    std::vector<Event> m_Events;
};

} // namespace engine::sdk
