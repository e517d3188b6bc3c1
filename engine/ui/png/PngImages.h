#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// A PNG file as RGBA pixels, top row first, through libpng alone (no window library); false with
// the reason in `error` when the file is missing, is no PNG, or is larger than any sprite may be.
bool ReadPngFile(const std::string& file, int& width, int& height, std::vector<uint8_t>& rgba, std::string& error);

// Installs ReadPngFile as the reader of sprites given as files, for runs that draw nothing but still
// lay sprites out at their real sizes and test touches against their visible parts.
void InstallPngImageLoader();

} // namespace engine
