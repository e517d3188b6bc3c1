#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

// Where text sits in its rectangle.
enum class TextAnchor {
    UpperLeft = 0, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};

struct TextLayoutSettings {
    int pixelSize = 32;
    bool bold = false;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;         // break lines at the box width (at spaces; inside a word too long alone)
    float lineSpacing = 1.0f; // multiplies the font's line distance
    float width = 0;          // the box, in pixels
    float height = 0;
};

// One glyph placed in the box: the pen position on the baseline, in pixels from the box's lower-left.
struct PlacedGlyph {
    uint32_t codepoint;
    float x;
    float baseline;
};

struct TextLayoutResult {
    std::vector<PlacedGlyph> glyphs;
    int lineCount = 0;
    float width = 0;  // the widest line
    float height = 0; // every line's distance, the box the lines need
};

// Lays text out in pixels with the installed font's metrics (or the fixed fallback). Lines break at
// '\n' and, when wrapping, where the next word would cross the box's right edge. Text taller than the
// box overflows it, aligned as asked.
TextLayoutResult LayoutText(std::string_view utf8, const TextLayoutSettings& settings);

} // namespace engine
