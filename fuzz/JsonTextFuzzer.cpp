// The game's JSON reading, fuzzed against the general parser it falls back on: whatever the text,
// the quick reader either declines or gives the very value the general parser gives (same kinds,
// same bits), and reading through the game gives that value or the general parser's own error.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

#include "engine/assets/JsonText.h"
#include "fuzz/FuzzWorld.h"
#include "fuzz/JsonMutator.h"

using namespace skyace::fuzz;
using nlohmann::json;

SKYACE_JSON_MUTATOR

namespace {

// Nested no deeper than the game reads, so the recursion is bounded.
bool Same(const json& a, const json& b) {
    if (a.type() != b.type()) return false;
    if (a.is_array()) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!Same(a[i], b[i])) return false;
        return true;
    }
    if (a.is_object()) {
        if (a.size() != b.size()) return false;
        for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib)
            if (ia.key() != ib.key() || !Same(*ia, *ib)) return false;
        return true;
    }
    if (a.is_number_float()) {
        const double x = a.get<double>(), y = b.get<double>();
        return std::memcmp(&x, &y, sizeof x) == 0;
    }
    return a == b;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    // What the game read before it had a quick path: the depth check, then the general parser.
    json expected;
    std::string expectedError;
    try {
        if (engine::json_text::NestingDepth(text) > engine::json_text::MAX_DEPTH) throw std::runtime_error("too deep");
        expected = json::parse(text);
    } catch (const std::exception& e) {
        expectedError = e.what();
    }
    json quick;
    if (engine::json_text::TryQuickParse(text, quick)) {
        if (!expectedError.empty()) Fail("the quick reader took text the general parser refuses: " + expectedError);
        if (!Same(quick, expected)) Fail("the quick reader read another value than the general parser");
    }
    try {
        const json read = engine::json_text::Parse(text);
        if (!expectedError.empty()) Fail("Parse took text it used to refuse: " + expectedError);
        if (!Same(read, expected)) Fail("Parse read another value than the general parser");
    } catch (const std::exception& e) {
        if (expectedError.empty()) Fail(std::string("Parse refused text it used to read: ") + e.what());
        if (expectedError != "too deep" && expectedError != e.what())
            Fail("Parse refused with another error: " + std::string(e.what()) + " instead of " + expectedError);
    }
    return 0;
}
