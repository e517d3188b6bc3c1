#pragma once
#include <cstddef>
#include <map>
#include <string>

namespace engine {

// Integer preferences, kept in one JSON file in the data directory and written at every change (a
// key set to the value it has changes nothing, unless the last write failed). While a Batch is open
// the changes wait and go out in one write when the outermost batch closes: the engine holds one
// over each frame, so a frame that changes several keys syncs the file once, before the frame ends.
class Prefs {
public:
    class Batch {
    public:
        explicit Batch(Prefs& prefs) : m_Prefs(prefs) { ++m_Prefs.m_BatchDepth; }
        ~Batch() { m_Prefs.EndBatch(); }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        Prefs& m_Prefs;
    };

    // The real file holds a handful of keys; anything this large is not one.
    static constexpr size_t MAX_FILE_BYTES = 64 * 1024;

    // Loads `path`; an unreadable or malformed file is logged and the store starts empty (the bad
    // file is kept beside as .corrupt). A value that is no integer in the int range is refused with
    // an error, so its key reads the caller's default; the other keys stay and a copy of the
    // original is kept beside.
    void Open(const std::string& path);

    bool HasKey(const std::string& key) const { return m_Values.count(key) > 0; }
    int GetInt(const std::string& key, int fallback = 0) const;
    void SetInt(const std::string& key, int value);
    void DeleteKey(const std::string& key);
    void DeleteAll();
    const std::string& Path() const { return m_Path; }
    const std::map<std::string, int>& Values() const { return m_Values; }
    // Changes made in an open batch and not yet written.
    bool HasPendingWrite() const { return m_Pending; }

private:
    void Changed();
    void EndBatch();
    void Write();
    std::string m_Path;
    std::map<std::string, int> m_Values;
    bool m_Saved = true; // the file holds what m_Values does, as far as it was written
    bool m_Pending = false;
    int m_BatchDepth = 0;
};

} // namespace engine
