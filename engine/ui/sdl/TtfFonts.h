#pragma once
#include <string>

namespace engine {

// Installs the TrueType rasteriser (SDL2_ttf) over the regular and bold fonts as the process's font.
// Without paths, Debian's DejaVu Sans is used. Needs no window. False (and an error logged) when
// the fonts cannot be opened; text then keeps the fixed fallback metrics and is not drawn.
bool InstallTtfFonts(const std::string& regularPath = "", const std::string& boldPath = "");

// Installs the PNG reader for sprites given as files (SDL2_image).
void InstallImageLoader();

} // namespace engine
