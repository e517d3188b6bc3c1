#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine::json_text {

class Document;

// One value of a read-only Document: what the asset loader reads templates and data assets from.
// It answers the questions of nlohmann::json that the loader asks, with the same answers; where
// nlohmann::json would convert or throw (a get<T>() of another kind, an at() of a missing key) it
// is asked itself, so values and messages stay the same. Members of an object are kept as written:
// a repeated key is there each time, and lookups find the last one, the value the general parser keeps.
class Value {
public:
    enum class Kind : uint8_t { Null, Boolean, Integer, Unsigned, Float, String, Array, Object };

    Kind kind() const { return m_Kind; }
    bool is_null() const { return m_Kind == Kind::Null; }
    bool is_boolean() const { return m_Kind == Kind::Boolean; }
    bool is_number_integer() const { return m_Kind == Kind::Integer || m_Kind == Kind::Unsigned; }
    bool is_number_unsigned() const { return m_Kind == Kind::Unsigned; }
    bool is_number_float() const { return m_Kind == Kind::Float; }
    bool is_number() const { return is_number_integer() || is_number_float(); }
    bool is_string() const { return m_Kind == Kind::String; }
    bool is_array() const { return m_Kind == Kind::Array; }
    bool is_object() const { return m_Kind == Kind::Object; }
    bool is_structured() const { return is_array() || is_object(); }

    // As nlohmann::json's: entries of a list, members of an object (as written), 0 for null, 1 otherwise.
    size_t size() const;
    // Entries of a list, or the values of an object's members, in order.
    // A value that is neither is its own single entry, as in nlohmann::json (null has none).
    const Value* begin() const { return is_structured() ? m_First : this; }
    const Value* end() const { return is_structured() ? m_First + m_Count : this + (is_null() ? 0 : 1); }
    const Value& operator[](size_t index) const { return m_First[index]; }

    // The member `key` of an object (the last, if repeated); none when absent or not an object.
    const Value* Find(std::string_view key) const;
    bool contains(std::string_view key) const { return Find(key) != nullptr; }
    // The member `key`; a missing one throws nlohmann::json's own error.
    const Value& at(std::string_view key) const;
    // This member's key, for the values of an object.
    std::string_view key() const { return {m_Key, m_KeyLength}; }
    std::string_view string() const { return {m_String, m_Count}; }

    template <class T> T get() const;
    // As nlohmann::json::value: the member's value when present, `fallback` otherwise.
    std::string value(std::string_view key, const std::string& fallback) const;

    // The same value as nlohmann::json (a repeated key keeps its last value).
    nlohmann::json ToJson() const;

private:
    friend class Document;
    friend class DocumentBuilder;

    Kind m_Kind = Kind::Null;
    uint32_t m_KeyLength = 0;
    uint32_t m_Count = 0; // entries, members or the string's bytes
    const char* m_Key = nullptr;
    union {
        int64_t m_Integer = 0;
        bool m_Boolean;
        uint64_t m_Unsigned;
        double m_Float;
        const char* m_String;
        const Value* m_First;
        size_t m_FirstIndex; // while being built
    };
};

// A parsed JSON text held in a few blocks, not a node per value: the values of each list or
// object lie side by side, and strings without escapes are read in place in the document's copy
// of the text. Freeing it is freeing those blocks.
class Document {
public:
    Document();
    Document(Document&&) noexcept = default;
    Document& operator=(Document&&) noexcept = default;
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    const Value& Root() const { return m_Root; }

    // The same value as a document (strings copied).
    static Document FromJson(const nlohmann::json& value);

private:
    friend class DocumentBuilder;
    Value m_Root;
    std::vector<Value> m_Values;
    std::unique_ptr<std::string> m_Text;   // strings without escapes point into it
    std::deque<std::string> m_Strings;     // the others; a deque never moves what it holds
};

template <> inline bool Value::get<bool>() const {
    return m_Kind == Kind::Boolean ? m_Boolean : ToJson().get<bool>();
}
template <> inline std::string Value::get<std::string>() const {
    return m_Kind == Kind::String ? std::string(string()) : ToJson().get<std::string>();
}
template <> inline double Value::get<double>() const {
    switch (m_Kind) {
    case Kind::Float: return m_Float;
    case Kind::Integer: return static_cast<double>(m_Integer);
    case Kind::Unsigned: return static_cast<double>(m_Unsigned);
    default: return ToJson().get<double>();
    }
}
template <> inline float Value::get<float>() const {
    switch (m_Kind) {
    case Kind::Float: return static_cast<float>(m_Float);
    case Kind::Integer: return static_cast<float>(m_Integer);
    case Kind::Unsigned: return static_cast<float>(m_Unsigned);
    default: return ToJson().get<float>();
    }
}
template <> inline int64_t Value::get<int64_t>() const {
    switch (m_Kind) {
    case Kind::Integer: return m_Integer;
    case Kind::Unsigned: return static_cast<int64_t>(m_Unsigned);
    case Kind::Float: return static_cast<int64_t>(m_Float);
    default: return ToJson().get<int64_t>();
    }
}
template <> inline uint64_t Value::get<uint64_t>() const {
    switch (m_Kind) {
    case Kind::Unsigned: return m_Unsigned;
    case Kind::Integer: return static_cast<uint64_t>(m_Integer);
    case Kind::Float: return static_cast<uint64_t>(m_Float);
    default: return ToJson().get<uint64_t>();
    }
}
template <> inline int Value::get<int>() const {
    switch (m_Kind) {
    case Kind::Integer: return static_cast<int>(m_Integer);
    case Kind::Unsigned: return static_cast<int>(m_Unsigned);
    case Kind::Float: return static_cast<int>(m_Float);
    default: return ToJson().get<int>();
    }
}

// The member `key` of an object, as either kind of value reads it; none when absent or not an object.
inline const nlohmann::json* Member(const nlohmann::json& j, std::string_view key) {
    if (!j.is_object()) return nullptr;
    auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
}
inline const Value* Member(const Value& j, std::string_view key) { return j.Find(key); }

} // namespace engine::json_text
