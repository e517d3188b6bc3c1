#pragma once
#include <stdexcept>

namespace engine {

// A template, scene or data asset that cannot be used as authored.
struct AssetError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

} // namespace engine
