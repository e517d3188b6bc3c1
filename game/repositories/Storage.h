#pragma once
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/DataAsset.h"
#include "engine/assets/JsonReflect.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "game/core/Interfaces.h"

namespace skyace {

// What every storage shares, whatever its record: file location, the file's read and write, and
// keeping a bad file aside.
class StorageBase : public engine::DataAsset, public IStorage {
    SKY_ABSTRACT_TYPE(StorageBase, engine::DataAsset)
public:
    static constexpr const char* FILE_EXTENSION = ".save";
    static constexpr const char* DIR_NAME = "Storage";

    int Order() const override { return 0; }
    int CompareTo(const IComparable&) const override { throw NotImplementedError(); }
    bool IsInitialized() const { return m_IsInitialized; }
    bool autoApply() const { return _autoApply; }
    void SetAutoApply(bool v) { _autoApply = v; }

    // The save file: the data directory joined with the class name and ".save".
    std::string FilePath() const;

    void Reflect(engine::Reflector& r) override { r.Field("_autoApply", _autoApply); }

protected:
    // The file's text, or none (logged) when there is no file; throws when it cannot be read.
    static bool ReadFile(const std::string& path, std::string& text);
    // Keeps an unreadable file as <name>.save.corrupt so the next save cannot destroy the only copy.
    static void KeepCorrupt(const std::string& path);
    static void WriteFile(const std::string& path, const std::string& text);

    bool _autoApply = true;
    bool m_IsInitialized = false;
};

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

    void Load() {
        const std::string path = FilePath();
        engine::Log::Info(std::string(RecordTypeName<T>::Get()) + " " + TypeName());
        std::string text;
        bool exists = false;
        try {
            exists = ReadFile(path, text);
            if (!exists) {
                m_Live = m_Data;
                engine::Log::Error("not exitst " + path);
            } else {
                nlohmann::json j = text.find_first_not_of(" \t\r\n") == std::string::npos ? nlohmann::json()
                                                                                          : nlohmann::json::parse(text);
                if (j.is_null()) {
                    m_Live = m_Data; // no value in the file
                } else {
                    T parsed{};
                    engine::JsonReadReflector reader(j);
                    reader.Field(nullptr, parsed);
                    m_Live = std::move(parsed);
                }
            }
        } catch (const std::exception& e) {
            m_Live = m_Data;
            engine::Log::Error(e.what());
            if (exists) KeepCorrupt(path);
        }
        Apply();
        engine::Log::Info("'" + path + "' loaded.");
    }

    void Save() override {
        const std::string path = FilePath();
        try {
            engine::JsonWriteReflector writer;
            writer.Field(nullptr, m_Live);
            WriteFile(path, writer.Result().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
        } catch (const std::exception& e) {
            engine::Log::Error(e.what());
        }
        engine::Log::Info("'" + path + "' saved.");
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

    T m_Data{}; // the authored default record
    T m_Live{}; // the live record
};

} // namespace skyace
