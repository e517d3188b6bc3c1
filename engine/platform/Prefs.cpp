#include "engine/platform/Prefs.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"

namespace engine {

void Prefs::Open(const std::string& path) {
    m_Path = path;
    m_Values.clear();
    if (!files::Exists(path)) return;
    std::string error;
    auto text = files::ReadText(path, &error);
    try {
        if (!text) throw std::runtime_error(error);
        auto j = nlohmann::json::parse(*text);
        if (!j.is_object()) throw std::runtime_error("preferences are not a JSON object");
        for (auto& [k, v] : j.items()) {
            if (!v.is_number_integer()) throw std::runtime_error("preference '" + k + "' is not an integer");
            m_Values[k] = v.get<int>();
        }
    } catch (const std::exception& e) {
        Log::Error("preferences '" + path + "' unreadable, starting empty: " + e.what());
        m_Values.clear();
        std::error_code ec;
        std::rename(path.c_str(), (path + ".corrupt").c_str());
    }
}

int Prefs::GetInt(const std::string& key, int fallback) const {
    auto it = m_Values.find(key);
    return it == m_Values.end() ? fallback : it->second;
}

void Prefs::SetInt(const std::string& key, int value) {
    m_Values[key] = value;
    Write();
}

void Prefs::DeleteKey(const std::string& key) {
    if (m_Values.erase(key)) Write();
}

void Prefs::DeleteAll() {
    m_Values.clear();
    Write();
}

void Prefs::Write() {
    if (m_Path.empty()) return;
    nlohmann::json j = nlohmann::json::object();
    for (auto& [k, v] : m_Values) j[k] = v;
    try {
        files::WriteTextAtomic(m_Path, j.dump());
    } catch (const std::exception& e) {
        Log::Error(std::string("preferences not saved: ") + e.what());
    }
}

} // namespace engine
