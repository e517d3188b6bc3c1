#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/Font.h"

namespace engine {

// A font's layout numbers measured ahead of time at every pixel size in a range: line metrics, each
// glyph's advance and the kerning pairs that are not zero. A machine without the TrueType rasteriser
// (the browser) lays text out from it exactly as the desktop does; only the glyphs' pixels are drawn
// there by other means.
class BakedFontTable {
public:
    struct Face {
        FontMetrics metrics;
        std::vector<int16_t> advances;                    // per code point, in `codepoints` order
        std::map<std::pair<uint16_t, uint16_t>, int8_t> kerning; // glyph indices -> pixels
    };
    static constexpr int16_t NoGlyph = INT16_MIN; // the advance of a glyph the font lacks

    // Measures every code point at every pixel size in [minSize, maxSize] through `rasterizer`.
    static BakedFontTable Measure(FontRasterizer& rasterizer, std::vector<uint32_t> codepoints, int minSize,
                                  int maxSize);

    std::string Serialize() const;
    // None (and the reason in `error`) when the bytes are not a whole table.
    static std::optional<BakedFontTable> Parse(const std::string& bytes, std::string* error = nullptr);

    int MinSize() const { return m_MinSize; }
    int MaxSize() const { return m_MaxSize; }
    const std::vector<uint32_t>& Codepoints() const { return m_Codepoints; }
    // The face nearest to `pixelSize` inside the range, and the size it was measured at.
    const Face& FaceAt(int pixelSize, bool bold, int* measuredSize = nullptr) const;
    // The glyph's index in `Codepoints()`, or -1.
    int IndexOf(uint32_t codepoint) const;

private:
    int m_MinSize = 0, m_MaxSize = -1;
    std::vector<uint32_t> m_Codepoints;
    std::map<uint32_t, int> m_Index;
    std::vector<Face> m_Faces; // regular faces by size, then bold ones
};

} // namespace engine
