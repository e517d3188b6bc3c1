#pragma once
#include <cstddef>
#include <cstdint>

namespace skyace::fuzz {

// libFuzzer's mutation, made aware of JSON: half the time an input that parses has one of its values
// replaced (by a number at the edge of a type, another kind of value, a value from elsewhere in the
// input), a key or list entry removed or an entry repeated, and is written back; otherwise, or when
// the input is no JSON, libFuzzer's own byte mutation. Files that stay well-formed reach the game's
// reading of fields far more often than random bytes do.
size_t MutateJson(uint8_t* data, size_t size, size_t maxSize, unsigned seed);

} // namespace skyace::fuzz

// Installs the mutation in a harness.
#define SKYACE_JSON_MUTATOR                                                                                  \
    extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned seed) {    \
        return skyace::fuzz::MutateJson(data, size, maxSize, seed);                                           \
    }
