/*
 * Mutates a fuzzer's JSON input by its structure, so that many results still parse and get past
 * the parser. The text is parsed, one value picked at random is replaced, trimmed or extended, and
 * the document is written back into the same buffer. Half of the calls, and input that does not
 * parse, nests too deeply or grows too large, go to libFuzzer's byte mutation instead. The choices
 * made here follow from `seed`.
 */
#include "fuzz/JsonMutator.h"

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/JsonText.h"

// Defined by the libFuzzer runtime; changes the buffer in place and returns the new size.
extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace skyace::fuzz {

using nlohmann::ordered_json;

namespace {

// Every value of the document, containers included, in visiting order.
void Collect(ordered_json& j, std::vector<ordered_json*>& out) {
    // These pointers go into the document itself, so they hold only until it is changed;
    // MutateJson makes one change and then stops using them.
    out.push_back(&j);
    if (j.is_structured())
        for (auto& child : j) Collect(child, out);
}

ordered_json EdgeValue(std::mt19937& rng, const std::vector<ordered_json*>& values) {
    static const char* const numbers[] = {"0", "-1", "1", "2147483647", "2147483648", "-2147483648", "-2147483649",
                                          "4294967299", "9223372036854775808", "18446744073709551615", "1e10",
                                          "-3e9", "3000000000.0", "1e39", "-1e39", "1e308", "0.5", "-0.0",
                                          "1e-45", "3.4028235e38", "16777217"};
    switch (rng() % 8) {
    case 0:
    // Parsed from text so that each number gets the type it would have in a file: 2147483648 is an
    // integer, 3000000000.0 a float.
    case 1: return ordered_json::parse(numbers[rng() % std::size(numbers)]);
    case 2: return nullptr;
    case 3: return rng() % 2 == 0;
    case 4: return rng() % 2 ? ordered_json::array() : ordered_json::object();
    case 5: {
        static const char* const strings[] = {"", "Body_9", "Missle_0", "Wing_2", "Color_", "_", "-", "x\u00e9\u20ac",
                                              "Levels/Level_0", "../x", "/etc/passwd"};
        return strings[rng() % std::size(strings)];
    }
    case 6: {
        ordered_json nested = 1;
        // Wraps the 1 in 0 to 69 arrays; two rounds give [[1]].
        for (unsigned i = rng() % 70; i > 0; --i) nested = ordered_json::array({nested});
        return nested;
    }
    // Returned as a copy, so a container can be placed inside itself without forming a cycle.
    default: return *values[rng() % values.size()]; // a value from elsewhere in the input
    }
}

} // namespace

size_t MutateJson(uint8_t* data, size_t size, size_t maxSize, unsigned seed) {
    std::mt19937 rng(seed);
    if (rng() % 2 == 0) return LLVMFuzzerMutate(data, size, maxSize);
    ordered_json doc;
    try {
        const std::string text(reinterpret_cast<const char*>(data), size);
        // Checked on the raw text, because Collect recurses once per level of the parsed document.
        if (engine::json_text::NestingDepth(text) > engine::json_text::MAX_DEPTH) return LLVMFuzzerMutate(data, size, maxSize);
        doc = ordered_json::parse(text);
    } catch (const std::exception&) {
        return LLVMFuzzerMutate(data, size, maxSize);
    }
    std::vector<ordered_json*> values;
    Collect(doc, values);
    ordered_json& target = *values[rng() % values.size()];
    // Two cases in four replace the value. The other two leave the document as it was when the
    // target is a plain value.
    switch (rng() % 4) {
    case 0:
    case 1: target = EdgeValue(rng, values); break;
    case 2: // drop a key or an entry
        if (target.is_object() && !target.empty()) {
            auto it = target.begin();
            std::advance(it, rng() % target.size());
            target.erase(it);
        } else if (target.is_array() && !target.empty()) {
            target.erase(target.begin() + static_cast<long>(rng() % target.size()));
        }
        break;
    default: // repeat an entry
        if (target.is_array() && !target.empty()) target.push_back(target[rng() % target.size()]);
        else if (target.is_object()) target["k" + std::to_string(rng() % 4)] = EdgeValue(rng, values);
        break;
    }
    const std::string out = doc.dump(rng() % 4 == 0 ? 1 : -1);
    // The buffer has not been touched yet, so the byte mutation starts from the original input.
    if (out.size() > maxSize) return LLVMFuzzerMutate(data, size, maxSize);
    std::memcpy(data, out.data(), out.size());
    return out.size();
}

} // namespace skyace::fuzz
