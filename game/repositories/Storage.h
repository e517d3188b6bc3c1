#pragma once
#include <cstddef>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/DataAsset.h"
#include "engine/assets/JsonReflect.h"
#include "engine/core/ErrorLines.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "game/core/Interfaces.h"

namespace skyace {

// What every storage shares, whatever its record: file location, the file's read and write, and
// keeping a bad file aside.
class StorageBase : public engine::DataAsset, public IStorage {
    SKY_ABSTRACT_TYPE(StorageBase, engine::DataAsset)
public:
    static constexpr const char* FILE_EXTENSION = ".save";
    static constexpr const char* DIR_NAME = "Storage";
    // The real files are a few hundred bytes; a larger one is refused before it is parsed.
    static constexpr size_t MAX_FILE_BYTES = 1024 * 1024;
    // More entries than any list of the game can need (the catalogue has a few dozen parts).
    static constexpr size_t MAX_LIST_ENTRIES = 1000;

    int Order() const override { return 0; }
    int CompareTo(const IComparable&) const override { throw NotImplementedError(); }
    bool IsInitialized() const { return m_IsInitialized; }
    bool autoApply() const { return _autoApply; }
    void SetAutoApply(bool v) { _autoApply = v; }

    // The save file: the data directory joined with the class name and ".save".
    std::string FilePath() const;

    // Writes the file in place of the old one; says "saved" only when it was replaced.
    void Save() override;
    // Saving in two steps, so the registry can replace every file only once all are written:
    // StageSave writes the record to a temporary file beside the save; CommitSave puts it in place.
    // Each logs its failure and returns false; DiscardSave drops a staged file.
    virtual bool StageSave() = 0;
    bool CommitSave();
    void DiscardSave();

    void Reflect(engine::Reflector& r) override { r.Field("_autoApply", _autoApply); }

protected:
    // The file's text; throws when it cannot be read, is a folder or is larger than MAX_FILE_BYTES.
    static std::string ReadFile(const std::string& path);
    // Parses a save file's text; throws for text nested too deep and lists longer than MAX_LIST_ENTRIES.
    static nlohmann::json ParseFile(const std::string& text);
    // Moves a refused file to <name>.save.corrupt so the next save cannot destroy the only copy. A
    // folder in the file's place is left where it is.
    static void KeepCorrupt(const std::string& path);
    // Copies a file that loaded with mended entries to <name>.save.corrupt; the original stays
    // until the next save replaces it.
    static void KeepCopy(const std::string& path);

    bool _autoApply = true;
    bool m_IsInitialized = false;
};

template <class T> struct IsList : std::false_type {};
template <class T> struct IsList<std::vector<T>> : std::true_type {};

template <class T> struct RecordTypeName {
    static const char* Get() { return T::TypeName; }
};
template <class T> struct RecordTypeName<std::vector<T>> {
    static const char* Get() { return "List`1"; }
};

// A persistent record of type T: loaded from its file at start, changed in place, announced through
// OnChanged, written back when asked.
template <class T> class Storage : public StorageBase {
    SKY_ABSTRACT_TYPE(Storage, StorageBase)
public:
    T& Data() { return m_Live; }
    const T& Data() const { return m_Live; }
    T& DefaultData() { return m_Data; }
    const T& DefaultData() const { return m_Data; }
    engine::Event<T&> OnChanged;

    void Initialize() override {
        Load();
        m_IsInitialized = true;
    }

    // Reads the file into the live record. A file that cannot be used whole (unreadable, malformed,
    // too large or deep, a value outside its type) is refused: logged naming the file and the field,
    // kept aside, and the authored default record used. Keys the file does not name keep the authored
    // default's value; Mend then repairs what the game cannot run with.
    void Load() {
        const std::string path = FilePath();
        engine::Log::Info(std::string(RecordTypeName<T>::Get()) + " " + TypeName());
        if (!engine::files::Exists(path)) {
            m_Live = m_Data;
            engine::Log::Error("not exitst " + path);
        } else {
            try {
                const std::string text = ReadFile(path);
                const nlohmann::json j = ParseFile(text);
                if (j.is_null()) {
                    m_Live = m_Data; // no value in the file
                } else {
                    T parsed = StartingRecord();
                    engine::JsonReadReflector reader(j);
                    reader.Field(nullptr, parsed);
                    engine::ErrorLines fixes("'" + path + "'");
                    Mend(parsed, j, fixes);
                    fixes.Finish();
                    m_Live = std::move(parsed);
                    if (fixes.Count() > 0) KeepCopy(path);
                }
            } catch (const std::exception& e) {
                m_Live = m_Data;
                engine::Log::Error("'" + path + "' refused, using the default record: " + e.what());
                KeepCorrupt(path);
            }
        }
        Apply();
        engine::Log::Info("'" + path + "' loaded.");
    }

    bool StageSave() override {
        const std::string path = FilePath();
        try {
            engine::JsonWriteReflector writer;
            writer.Field(nullptr, m_Live);
            engine::files::WriteTemporary(
                path, writer.Result().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
            return true;
        } catch (const std::exception& e) {
            engine::Log::Error("'" + path + "' not saved: " + e.what());
            return false;
        }
    }

    virtual void Apply() {
        if (!OnChanged.Empty()) OnChanged.Raise(m_Live);
    }

    virtual void Dispose() { OnChanged.Clear(); }

    void Reflect(engine::Reflector& r) override {
        StorageBase::Reflect(r);
        r.Field("m_Data", m_Data);
    }

protected:
    void AutoApply() {
        if (_autoApply) Apply();
    }

    // Repairs a record read from `file` (its parsed text) so the game can run with it, one error line
    // in `errors` per repair, naming the field and the value; any repair keeps a copy of the original.
    virtual void Mend(T& record, const nlohmann::json& file, engine::ErrorLines& errors) {
        (void)record, (void)file, (void)errors;
    }

    // What a file's record starts from before its keys are read: the authored default for a record
    // object; nothing for a list, whose entries the file gives one by one.
    T StartingRecord() const {
        if constexpr (IsList<T>::value) return T{};
        else return m_Data;
    }

    T m_Data{}; // the authored default record
    T m_Live{}; // the live record
};

} // namespace skyace
