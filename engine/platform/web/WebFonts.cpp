/*
 * Supplies the engine's text with sizes from a baked table and glyph pixels from the browser.
 * InstallWebFonts reads and parses the table, then registers a WebRasterizer that owns it. Metrics
 * and Kerning answer from the table alone; Glyph takes the advance from the table and has the
 * page's canvas draw the shape. FaceAt reports the size its numbers were measured at, and where
 * that differs from the requested one, the numbers are scaled.
 */
#include "engine/platform/web/WebFonts.h"

#include <emscripten.h>

#include <cmath>
#include <memory>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/ui/BakedFontTable.h"
#include "engine/ui/Font.h"

// Draws one glyph on a scratch canvas with its baseline at a known point and reads back its ink:
// width, height, left of the pen, top above the baseline into box[0..3], coverage into out. Returns
// 1, 0 for a glyph without ink, or minus the pixels needed when `cap` is too small.
EM_JS(int, skyace_draw_glyph, (unsigned cp, int px, int bold, int* box, unsigned char* out, int cap), {
    const size = px * 3 + 4;
    let c = Module.skyaceGlyphCanvas;
    if (!c) c = Module.skyaceGlyphCanvas = document.createElement("canvas");
    c.width = size;
    c.height = size;
    const g = c.getContext("2d", {willReadFrequently : true});
    g.clearRect(0, 0, size, size);
    g.font = (bold ? "bold " : "") + px + "px SkyaceSans, sans-serif";
    g.fillStyle = "#fff";
    g.textBaseline = "alphabetic";
    const ox = px, oy = px * 2;
    g.fillText(String.fromCodePoint(cp), ox, oy);
    const d = g.getImageData(0, 0, size, size).data;
    let x0 = size, y0 = size, x1 = -1, y1 = -1;
    for (let y = 0; y < size; ++y)
        for (let x = 0; x < size; ++x)
            if (d[(y * size + x) * 4 + 3]) {
                // Widens the ink box to this pixel. The maxima start at -1, so x1 stays negative
                // when nothing was drawn. Ink in columns 30 to 41 gives a width of 12.
                if (x < x0) x0 = x;
                if (x > x1) x1 = x;
                if (y < y0) y0 = y;
                if (y > y1) y1 = y;
            }
    if (x1 < 0) return 0;
    const w = x1 - x0 + 1, h = y1 - y0 + 1;
    if (w * h > cap) return -(w * h);
    for (let y = 0; y < h; ++y)
        for (let x = 0; x < w; ++x) HEAPU8[out + y * w + x] = d[((y0 + y) * size + x0 + x) * 4 + 3];
    HEAP32[(box >> 2) + 0] = w;
    HEAP32[(box >> 2) + 1] = h;
    HEAP32[(box >> 2) + 2] = x0 - ox;
    HEAP32[(box >> 2) + 3] = oy - y0;
    return 1;
});

namespace engine {

namespace {
class WebRasterizer final : public FontRasterizer {
public:
    explicit WebRasterizer(BakedFontTable table) : m_Table(std::move(table)) {}

    FontMetrics Metrics(int px, bool bold) override {
        int measured = 0;
        const auto& f = m_Table.FaceAt(px, bold, &measured);
        if (measured == px) return f.metrics;
        return {Scaled(f.metrics.ascent, px, measured), Scaled(f.metrics.descent, px, measured),
                Scaled(f.metrics.lineSkip, px, measured)};
    }

    // Returns false when the table does not know the code point or the face lacks it; a glyph
    // without ink returns true with just its advance set.
    bool Glyph(uint32_t cp, int px, bool bold, GlyphBitmap& out) override {
        int index = m_Table.IndexOf(cp);
        if (index < 0) return false;
        int measured = 0;
        const auto& f = m_Table.FaceAt(px, bold, &measured);
        int16_t advance = f.advances[static_cast<size_t>(index)];
        if (advance == BakedFontTable::NoGlyph) return false;
        out = {};
        out.advance = Scaled(advance, px, measured);
        int box[4] = {};
        // A first guess of twice the square of the size: 800 bytes at 20 px. Ink of 30 by 30 makes
        // the call return -900, and the second call then has exactly the room it needs.
        std::vector<uint8_t> alpha(static_cast<size_t>(px) * px * 2);
        int r = skyace_draw_glyph(cp, px, bold, box, alpha.data(), static_cast<int>(alpha.size()));
        if (r < 0) {
            alpha.resize(static_cast<size_t>(-r));
            r = skyace_draw_glyph(cp, px, bold, box, alpha.data(), static_cast<int>(alpha.size()));
        }
        if (r <= 0) return true; // a glyph without pixels (a space)
        out.width = box[0];
        out.height = box[1];
        out.left = box[2];
        out.top = box[3];
        // Rows are packed without padding, so the spare bytes at the end are cut off.
        alpha.resize(static_cast<size_t>(out.width) * out.height);
        out.alpha = std::move(alpha);
        return true;
    }

    int Kerning(uint32_t a, uint32_t b, int px, bool bold) override {
        int ia = m_Table.IndexOf(a), ib = m_Table.IndexOf(b);
        if (ia < 0 || ib < 0) return 0;
        int measured = 0;
        const auto& f = m_Table.FaceAt(px, bold, &measured);
        // The pair is ordered, a before b, and keyed by table index rather than code point.
        auto it = f.kerning.find({static_cast<uint16_t>(ia), static_cast<uint16_t>(ib)});
        return it == f.kerning.end() ? 0 : Scaled(it->second, px, measured);
    }

private:
    // Beyond the table's largest size, the numbers grow with the size.
    static int Scaled(int value, int px, int measured) {
        // Goes through double and rounds to the nearest: 7 measured at 60 px becomes 11 at 90 px
        // (10.5 rounds away from zero).
        return px == measured ? value : static_cast<int>(std::lround(static_cast<double>(value) * px / measured));
    }
    BakedFontTable m_Table;
};
} // namespace

bool InstallWebFonts(const std::string& tablePath) {
    std::string error;
    auto bytes = files::ReadText(tablePath, &error);
    if (!bytes) {
        Log::Error("fonts unavailable: " + error + "; text is not drawn");
        return false;
    }
    auto table = BakedFontTable::Parse(*bytes, &error);
    if (!table) {
        Log::Error("fonts unavailable: " + tablePath + ": " + error + "; text is not drawn");
        return false;
    }
    // Reached only with a parsed table, so a failure leaves the current rasteriser in place.
    Fonts::SetRasterizer(std::make_shared<WebRasterizer>(std::move(*table)));
    return true;
}

} // namespace engine
