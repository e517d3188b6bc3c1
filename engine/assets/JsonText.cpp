/*
 * Turns text into JSON values, frees large ones and describes them for messages. Both parse
 * functions try the quick parser first and, when it declines, measure the nesting before handing
 * the text to the general parser, which reads it or throws. MAX_DEPTH also bounds the recursion
 * used for freeing.
 */
#include "engine/assets/JsonText.h"

#include <stdexcept>

namespace engine::json_text {

size_t NestingDepth(std::string_view text, size_t limit) {
    size_t depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        // Brackets inside strings do not count, and an escaped quote does not end a string: the
        // text ["\"["] has depth 1.
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') {
            if (++depth > deepest) deepest = depth;
            // The result is therefore at most limit + 1, which is all a caller needs to refuse the
            // text.
            if (deepest > limit) return deepest;
        } else if ((c == ']' || c == '}') && depth > 0) --depth;
    }
    return deepest;
}

nlohmann::json Parse(const std::string& text) {
    if (nlohmann::json quick; TryQuickParse(text, quick)) return quick;
    // Measured only after the quick path declines, and before the general parser sees the text.
    if (NestingDepth(text) > MAX_DEPTH)
        throw std::runtime_error("nested deeper than " + std::to_string(MAX_DEPTH) + " levels");
    return nlohmann::json::parse(text);
}

Document ParseDocument(const std::string& text) {
    if (Document quick; TryQuickParse(text, quick)) return quick;
    if (NestingDepth(text) > MAX_DEPTH)
        throw std::runtime_error("nested deeper than " + std::to_string(MAX_DEPTH) + " levels");
    return Document::FromJson(nlohmann::json::parse(text));
}

namespace {
// Empties the children before their container, so that clear() finds no nested values left to
// move. Scalars are skipped without a call.
void Empty(nlohmann::json& value, size_t depth) {
    if (depth >= MAX_DEPTH) return;
    if (value.is_array()) {
        auto& entries = value.get_ref<nlohmann::json::array_t&>();
        for (auto& e : entries)
            if (e.is_structured()) Empty(e, depth + 1);
        entries.clear();
    } else if (value.is_object()) {
        auto& members = value.get_ref<nlohmann::json::object_t&>();
        for (auto& [key, member] : members)
            if (member.is_structured()) Empty(member, depth + 1);
        members.clear();
    }
}
} // namespace

void Discard(nlohmann::json& value) {
    Empty(value, 0);
    // Empty leaves the outermost container in place with nothing in it; this frees that as well.
    value = nullptr;
}

std::string Describe(const nlohmann::json& value) {
    constexpr size_t SHORT = 40;
    switch (value.type()) {
    case nlohmann::json::value_t::array:
        return "a list of " + std::to_string(value.size()) + (value.size() == 1 ? " entry" : " entries");
    case nlohmann::json::value_t::object:
        return "an object with " + std::to_string(value.size()) + (value.size() == 1 ? " key" : " keys");
    case nlohmann::json::value_t::string: {
        const std::string& s = value.get_ref<const std::string&>();
        // A cut can split a UTF-8 sequence; the broken bytes are shown replaced.
        const nlohmann::json shown(s.substr(0, SHORT));
        // The default error handler would throw on a sequence cut in half. A string of 41 bytes
        // shows its first 40 and then the dots.
        return "the string " + shown.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) +
               (s.size() > SHORT ? "..." : "");
    }
    case nlohmann::json::value_t::null:
        return "null";
    case nlohmann::json::value_t::boolean:
        return value.dump();
    default:
        return "the number " + value.dump();
    }
}

// Only messages ask, so the value may as well be made whole.
std::string Describe(const Value& value) { return Describe(value.ToJson()); }

} // namespace engine::json_text
