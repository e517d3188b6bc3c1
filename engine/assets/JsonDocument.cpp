#include "engine/assets/JsonDocument.h"

#include <cstring>

namespace engine::json_text {

Document::Document() = default;

size_t Value::size() const {
    if (is_structured()) return m_Count;
    return is_null() ? 0 : 1;
}

const Value* Value::Find(std::string_view key) const {
    if (!is_object()) return nullptr;
    // Objects are small: a walk from the back beats a search, and finds the last of a repeated key.
    for (const Value* v = m_First + m_Count; v != m_First;) {
        --v;
        // The length and the first letter tell most keys apart before a comparison is called.
        if (v->m_KeyLength == key.size() && (key.empty() || v->m_Key[0] == key[0]) &&
            std::memcmp(v->m_Key, key.data(), key.size()) == 0)
            return v;
    }
    return nullptr;
}

const Value& Value::at(std::string_view key) const {
    if (const Value* v = Find(key)) return *v;
    (void)ToJson().at(key); // throws the general parser's own error
    throw std::out_of_range(std::string(key));
}

std::string Value::value(std::string_view key, const std::string& fallback) const {
    if (!is_object()) return ToJson().value(key, fallback); // throws as nlohmann::json does
    const Value* v = Find(key);
    return v ? v->get<std::string>() : fallback;
}

nlohmann::json Value::ToJson() const {
    using nlohmann::json;
    switch (m_Kind) {
    case Kind::Null: return nullptr;
    case Kind::Boolean: return m_Boolean;
    case Kind::Integer: return static_cast<json::number_integer_t>(m_Integer);
    case Kind::Unsigned: return static_cast<json::number_unsigned_t>(m_Unsigned);
    case Kind::Float: return static_cast<json::number_float_t>(m_Float);
    case Kind::String: return std::string(string());
    case Kind::Array: {
        json out = json::array();
        auto& entries = out.get_ref<json::array_t&>();
        entries.reserve(m_Count);
        for (const Value& v : *this) entries.push_back(v.ToJson());
        return out;
    }
    case Kind::Object: {
        json out = json::object();
        auto& members = out.get_ref<json::object_t&>();
        // In order, so a repeated key ends with its last value.
        for (const Value& v : *this) members[std::string(v.key())] = v.ToJson();
        return out;
    }
    }
    return nullptr;
}

} // namespace engine::json_text
