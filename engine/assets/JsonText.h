#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/assets/JsonDocument.h"

namespace engine::json_text {

// Deeper than any file the game writes or ships (those stay below 16 levels). Parsing, copying and
// writing a JSON value all recurse once per level, so deeper input is refused before any of that.
constexpr size_t MAX_DEPTH = 64;

// The deepest nesting of lists and objects in `text`; counting stops just past `limit`, so a huge
// input costs no more than finding that it is too deep.
size_t NestingDepth(std::string_view text, size_t limit = MAX_DEPTH);

// Parses text from a file. Throws std::runtime_error for text nested deeper than MAX_DEPTH, and
// the parser's own error for malformed text.
nlohmann::json Parse(const std::string& text);
// The same, as a document (what the asset loader reads): the same value, the same errors.
Document ParseDocument(const std::string& text);

// The quick path of Parse: reads well-formed text of the kinds the game writes and ships into `out`
// and says true. Says false (with `out` unspecified) for anything else: malformed text, text nested
// deeper than MAX_DEPTH, a byte-order mark, a NUL after the value, whole numbers beyond 64 bits,
// numbers out of range. Parse then hands the text to the general parser, which reads it or says
// what is wrong, so the value and the errors are the same either way.
bool TryQuickParse(std::string_view text, nlohmann::json& out);
bool TryQuickParse(std::string_view text, Document& out);

// Frees `value` leaf-first and leaves it null. The library's own teardown first moves every nested
// value onto a stack of its own (so that no depth can overflow the call stack), which for the large
// files costs about as much again as reading them. Levels below MAX_DEPTH are left to it.
void Discard(nlohmann::json& value);

// A short account of a value for messages: its kind and the start of its text, never the whole of
// a large or deep value ("a list of 3 entries", "the string \"Body_9\"", "the number 1e+10").
std::string Describe(const nlohmann::json& value);
std::string Describe(const Value& value);

} // namespace engine::json_text
