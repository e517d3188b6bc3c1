/*
 * Records game and ad events in memory and, when there is a data directory, as JSON lines in a
 * file. The public event methods only arrange their arguments into an Event; Send does the storing
 * and writing. Impressions arrive by themselves once SubscribeToImpressions has hooked the ad
 * service. Initialize must come first, since Send drops whatever arrives earlier.
 */
#include "engine/sdk/Analytics.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"

namespace engine::sdk {

const char* ToString(ProgressionStatus s) {
    switch (s) {
    case ProgressionStatus::Start: return "Start";
    case ProgressionStatus::Complete: return "Complete";
    case ProgressionStatus::Fail: return "Fail";
    }
    return "?";
}
const char* ToString(AdAction a) {
    switch (a) {
    case AdAction::Request: return "Request";
    case AdAction::Show: return "Show";
    case AdAction::Clicked: return "Clicked";
    }
    return "?";
}
const char* ToString(AdType t) {
    switch (t) {
    case AdType::RewardedVideo: return "RewardedVideo";
    case AdType::Interstitial: return "Interstitial";
    case AdType::Banner: return "Banner";
    }
    return "?";
}

void Analytics::Initialize(const std::string& dataDir, const std::string& gameKey) {
    (void)gameKey; // the local service needs no key; a real transport would take it from the build settings
    // An empty directory leaves the path empty, and Send then keeps events in memory only.
    m_File = dataDir.empty() ? "" : files::Join(dataDir, "analytics.jsonl");
    m_Initialized = true;
}

void Analytics::ProgressionEvent(ProgressionStatus status, const std::string& name) {
    Send({"progression", name, ToString(status), "", "", "", 0, ""});
}

void Analytics::DesignEvent(const std::string& name) { Send({"design", name, "", "", "", "", 0, ""}); }

void Analytics::AdEvent(AdAction action, AdType type, const std::string& sdk, const std::string& placement) {
    Send({"ad", ToString(action), "", ToString(type), sdk, placement, 0, ""});
}

void Analytics::SubscribeToImpressions(AdMediation& ads) {
    const auto key = engine::DelegateKey::Of(this);
    // Removing the old listener under the same key first keeps a repeated call from logging each
    // impression twice.
    ads.onImpressionDataReady.Remove(key);
    ads.onImpressionDataReady.Add(key, [this](ImpressionData d) { ImpressionEvent(d); });
}

void Analytics::ImpressionEvent(const ImpressionData& d) {
    Event e{"impression", d.adUnit, "", "", d.adNetwork, d.placement, d.revenue, d.allData};
    Send(e);
}

void Analytics::Send(const Event& e) {
    if (!m_Initialized) return;
    m_Events.push_back(e);
    // Drops the oldest in blocks: the 1001st event removes 500 and leaves 501, so the costly shift
    // of the vector is rare.
    if (m_Events.size() > 1000) m_Events.erase(m_Events.begin(), m_Events.begin() + 500);
    if (m_File.empty()) return;
    nlohmann::json j = {{"kind", e.kind}, {"name", e.name}};
    if (!e.status.empty()) j["status"] = e.status;
    // Impressions leave adType empty and skip this block, so they write their network and
    // placement below.
    if (!e.adType.empty()) {
        j["adType"] = e.adType;
        j["sdk"] = e.sdk;
        j["placement"] = e.placement;
    }
    if (e.kind == "impression") {
        j["network"] = e.sdk;
        j["placement"] = e.placement;
        j["revenue"] = e.revenue;
        // Parsed without exceptions. Valid text is nested as JSON; anything else is kept as a
        // plain string, so the record is not lost.
        nlohmann::json record = nlohmann::json::parse(e.record, nullptr, false);
        j["record"] = record.is_discarded() ? nlohmann::json(e.record) : record;
    }
    {
        // The inner scope closes and flushes the stream before NotifyWritten is told about the
        // file.
        std::ofstream out(m_File, std::ios::app);
        if (!out) return;
        // Invalid UTF-8 is replaced, since dump would otherwise throw on it.
        out << j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    }
    files::NotifyWritten(m_File);
}

} // namespace engine::sdk
