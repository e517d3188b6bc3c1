#pragma once
#include <string>

namespace engine {

// An image used by the interface: the resource path of a PNG file under the resource folder,
// without its extension (like template paths), e.g. "Icons/Body_0" for resources/Icons/Body_0.png.
// Authored and saved as that path string.
struct Sprite {
    static constexpr const char* FILE_EXTENSION = ".png";

    std::string path;

    bool IsSet() const { return !path.empty(); }
    bool operator==(const Sprite&) const = default;
};

} // namespace engine
