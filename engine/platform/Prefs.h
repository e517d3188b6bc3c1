#pragma once
#include <map>
#include <string>

namespace engine {

// Integer preferences, kept in one JSON file in the data directory and written at every change.
class Prefs {
public:
    // Loads `path`; an unreadable or malformed file is logged and the store starts empty
    // (the bad file is kept beside as .corrupt).
    void Open(const std::string& path);

    bool HasKey(const std::string& key) const { return m_Values.count(key) > 0; }
    int GetInt(const std::string& key, int fallback = 0) const;
    void SetInt(const std::string& key, int value);
    void DeleteKey(const std::string& key);
    void DeleteAll();
    const std::string& Path() const { return m_Path; }

private:
    void Write();
    std::string m_Path;
    std::map<std::string, int> m_Values;
};

} // namespace engine
