/*
 * Serves font metrics, advances and glyph bitmaps from one process-wide cache over the installed
 * rasteriser, and decodes UTF-8. Glyphs are kept by code point, pixel size and weight, failed
 * lookups included, so the rasteriser is not asked again for them. Installing a rasteriser empties
 * the caches and raises the generation. Without one, fixed proportions of the pixel size supply
 * the measurements and there are no bitmaps.
 */
#include "engine/ui/Font.h"

#include <cmath>
#include <map>
#include <string_view>
#include <tuple>

namespace engine {

namespace {
struct FontState {
    std::shared_ptr<FontRasterizer> rasterizer;
    std::map<std::pair<int, bool>, FontMetrics> metrics;
    std::map<std::tuple<uint32_t, int, bool>, GlyphBitmap> glyphs;
    std::map<std::tuple<uint32_t, int, bool>, bool> missing;
};
FontState& State() {
    static FontState s;
    return s;
}

const GlyphBitmap* Cached(uint32_t cp, int px, bool bold) {
    FontState& s = State();
    if (!s.rasterizer) return nullptr;
    auto key = std::make_tuple(cp, px, bold);
    if (auto it = s.glyphs.find(key); it != s.glyphs.end()) return &it->second;
    if (s.missing.count(key)) return nullptr;
    GlyphBitmap g;
    if (!s.rasterizer->Glyph(cp, px, bold, g)) {
        s.missing[key] = true;
        return nullptr;
    }
    // A std::map does not move its elements, so the returned pointer survives later insertions and
    // lasts until SetRasterizer clears the map.
    return &s.glyphs.emplace(key, std::move(g)).first->second;
}
} // namespace

namespace {
unsigned& GenerationCounter() {
    static unsigned generation = 0;
    return generation;
}
} // namespace

unsigned Fonts::Generation() { return GenerationCounter(); }

void Fonts::SetRasterizer(std::shared_ptr<FontRasterizer> rasterizer) {
    ++GenerationCounter();
    FontState& s = State();
    s.rasterizer = std::move(rasterizer);
    s.metrics.clear();
    s.glyphs.clear();
    s.missing.clear();
}

FontRasterizer* Fonts::Rasterizer() { return State().rasterizer.get(); }

FontMetrics Fonts::Metrics(int px, bool bold) {
    FontState& s = State();
    auto key = std::make_pair(px, bold);
    if (auto it = s.metrics.find(key); it != s.metrics.end()) return it->second;
    FontMetrics m;
    if (s.rasterizer) m = s.rasterizer->Metrics(px, bold);
    else {
        // At 20 pixels this gives an ascent of 19 (18.6 rounded), a descent of -5 and a line skip
        // of 23.
        m.ascent = static_cast<int>(std::lround(px * 0.93));
        m.descent = -static_cast<int>(std::lround(px * 0.24));
        m.lineSkip = static_cast<int>(std::lround(px * 1.17));
    }
    // The fallback values are cached too, so SetRasterizer has to clear them along with the
    // glyphs.
    s.metrics[key] = m;
    return m;
}

int Fonts::Advance(uint32_t cp, uint32_t previous, int px, bool bold) {
    FontState& s = State();
    if (!s.rasterizer) return static_cast<int>(std::lround(px * 0.6));
    const GlyphBitmap* g = Cached(cp, px, bold);
    // Bitmap makes the same substitution, so a missing glyph takes up the width of the replacement
    // that is drawn for it.
    if (!g) g = Cached(0xFFFD, px, bold);
    int advance = g ? g->advance : static_cast<int>(std::lround(px * 0.6));
    if (previous) advance += s.rasterizer->Kerning(previous, cp, px, bold);
    return advance;
}

const GlyphBitmap* Fonts::Bitmap(uint32_t cp, int px, bool bold) {
    const GlyphBitmap* g = Cached(cp, px, bold);
    if (!g) g = Cached(0xFFFD, px, bold);
    // A glyph without pixels, such as a space, gives null here although Advance still counts its
    // width.
    return g && g->width > 0 && g->height > 0 ? g : nullptr;
}

std::vector<uint32_t> DecodeUtf8(const std::string_view& text) {
    std::vector<uint32_t> out;
    out.reserve(text.size());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        }
        int extra;
        uint32_t cp;
        if ((c & 0xE0) == 0xC0) extra = 1, cp = c & 0x1F;
        else if ((c & 0xF0) == 0xE0) extra = 2, cp = c & 0x0F;
        else if ((c & 0xF8) == 0xF0) extra = 3, cp = c & 0x07;
        else extra = -1, cp = 0;
        // The index of the last byte, i + extra, must lie inside the text. Testing extra first
        // keeps the -1 of an invalid lead byte out of that unsigned sum.
        bool ok = extra > 0 && i + extra < n;
        // Each continuation byte adds six bits: E2 82 AC starts as 0x2, becomes 0x82, then 0x20AC.
        for (int k = 1; ok && k <= extra; ++k) {
            auto cc = static_cast<unsigned char>(text[i + k]);
            if ((cc & 0xC0) != 0x80) ok = false;
            else cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Only the lead byte is skipped, so what follows is decoded afresh: C3 41 gives U+FFFD
            // and then 'A'.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

} // namespace engine
