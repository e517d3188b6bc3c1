#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/TextureStore.h"

namespace engine {

// PNG files through SDL_image: RGBA pixels, top row first.
bool SavePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
             std::string* error = nullptr);
std::optional<TextureImage> LoadPng(const std::string& path, std::string* error = nullptr);

} // namespace engine
