#pragma once
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

// Sizes of a font at one pixel size: the baseline's distance below the top of a line (ascent), the
// descent (negative, below the baseline) and the distance between baselines.
struct FontMetrics {
    int ascent = 0;
    int descent = 0;
    int lineSkip = 0;
};

// One glyph rasterised at one pixel size: the pen's advance and a coverage bitmap (alpha, rows from
// the top) whose top-left sits `left` pixels right of the pen and `top` pixels above the baseline.
struct GlyphBitmap {
    int advance = 0;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> alpha;
};

// Turns text into glyph bitmaps. The SDL build installs one over TrueType fonts; without one, text
// is laid out with fixed metrics (every glyph 0.6 em wide) and nothing is drawn.
class FontRasterizer {
public:
    virtual ~FontRasterizer() = default;
    virtual FontMetrics Metrics(int pixelSize, bool bold) = 0;
    // False when the font has no such glyph.
    virtual bool Glyph(uint32_t codepoint, int pixelSize, bool bold, GlyphBitmap& out) = 0;
    virtual int Kerning(uint32_t /*left*/, uint32_t /*right*/, int /*pixelSize*/, bool /*bold*/) { return 0; }
};

// The process's font: metrics and advances with a cache, over the installed rasteriser or the fixed
// fallback.
class Fonts {
public:
    static void SetRasterizer(std::shared_ptr<FontRasterizer> rasterizer);
    // Counts the rasterisers installed: layouts made before a change are stale.
    static unsigned Generation();
    static FontRasterizer* Rasterizer();
    static bool HasRasterizer() { return Rasterizer() != nullptr; }

    static FontMetrics Metrics(int pixelSize, bool bold);
    // The pen advance of a glyph in pixels, kerning with the previous glyph included (0: none).
    static int Advance(uint32_t codepoint, uint32_t previous, int pixelSize, bool bold);
    // The bitmap of a glyph, cached; none without a rasteriser or for a glyph with no pixels.
    static const GlyphBitmap* Bitmap(uint32_t codepoint, int pixelSize, bool bold);
};

// UTF-8 to code points; a malformed byte becomes U+FFFD.
std::vector<uint32_t> DecodeUtf8(const std::string_view& text);

} // namespace engine
