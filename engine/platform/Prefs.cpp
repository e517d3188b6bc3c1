#include "engine/platform/Prefs.h"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/assets/JsonText.h"
#include "engine/core/ErrorLines.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"

namespace engine {

namespace {
// An int the file holds exactly, or none. Unsigned numbers are what the parser makes of large
// positive integers; they would wrap on a plain read.
bool ReadInt(const nlohmann::json& v, int& out) {
    if (v.is_number_unsigned()) {
        if (v.get<uint64_t>() > static_cast<uint64_t>(INT32_MAX)) return false;
        out = static_cast<int>(v.get<uint64_t>());
        return true;
    }
    if (!v.is_number_integer()) return false;
    const int64_t x = v.get<int64_t>();
    if (x < INT32_MIN || x > INT32_MAX) return false;
    out = static_cast<int>(x);
    return true;
}
} // namespace

void Prefs::Open(const std::string& path) {
    m_Path = path;
    m_Values.clear();
    m_Saved = true;
    m_Pending = false;
    if (!files::Exists(path)) return;
    std::string error;
    auto text = files::ReadText(path, &error, MAX_FILE_BYTES);
    try {
        if (!text) throw std::runtime_error(error);
        auto j = json_text::Parse(*text);
        if (!j.is_object()) throw std::runtime_error("preferences are not a JSON object");
        ErrorLines refused("preferences '" + path + "'");
        for (auto& [k, v] : j.items()) {
            int value = 0;
            if (ReadInt(v, value)) m_Values[k] = value;
            else refused.Error("'" + k + "' is " + json_text::Describe(v) + ", not an integer in the int range; using the default");
        }
        refused.Finish();
        if (refused.Count() > 0) {
            // The good values stay; the original is kept beside and the file rewritten without the bad ones.
            std::error_code ec;
            std::filesystem::copy_file(path, path + ".corrupt", std::filesystem::copy_options::overwrite_existing, ec);
            Write();
        }
    } catch (const std::exception& e) {
        Log::Error("preferences '" + path + "' unreadable, starting empty: " + e.what());
        m_Values.clear();
        // A folder in the file's place is left alone; a file is kept beside for whoever looks.
        std::error_code ec;
        if (std::filesystem::is_regular_file(path, ec)) std::rename(path.c_str(), (path + ".corrupt").c_str());
    }
}

int Prefs::GetInt(const std::string& key, int fallback) const {
    auto it = m_Values.find(key);
    return it == m_Values.end() ? fallback : it->second;
}

void Prefs::SetInt(const std::string& key, int value) {
    auto it = m_Values.find(key);
    // The file already holds it: nothing to write (screens set their switches again each time).
    if (it != m_Values.end() && it->second == value && m_Saved) return;
    m_Values[key] = value;
    Changed();
}

void Prefs::DeleteKey(const std::string& key) {
    if (m_Values.erase(key)) Changed();
}

void Prefs::DeleteAll() {
    m_Values.clear();
    Changed();
}

void Prefs::Changed() {
    if (m_BatchDepth == 0) {
        Write();
        return;
    }
    m_Pending = true;
    m_Saved = false; // the file is behind until the batch ends
}

void Prefs::EndBatch() {
    if (--m_BatchDepth > 0 || !m_Pending) return;
    m_Pending = false;
    Write();
}

void Prefs::Write() {
    if (m_Path.empty()) return;
    nlohmann::json j = nlohmann::json::object();
    for (auto& [k, v] : m_Values) j[k] = v;
    try {
        files::WriteTextAtomic(m_Path, j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
        m_Saved = true;
    } catch (const std::exception& e) {
        m_Saved = false;
        Log::Error(std::string("preferences not saved: ") + e.what());
    }
}

} // namespace engine
