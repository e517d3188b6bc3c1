#pragma once
#include <string>

namespace engine {

// Installs the browser's font rasteriser as the process's font: layout numbers from the table baked
// from the desktop's fonts (so text wraps and aligns as on the desktop), glyph pixels drawn by the
// browser's canvas with the same font files, which the page loads before the game starts. False (and
// an error logged) when the table cannot be read; text then keeps the fixed fallback metrics.
bool InstallWebFonts(const std::string& tablePath = "/web/fonts.bin");

} // namespace engine
