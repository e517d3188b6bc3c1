/*
 * Supplies font metrics, glyph bitmaps and kerning through SDL_ttf. InstallTtfFonts starts the
 * library first, settles the two paths, proves that the regular font opens and only then registers
 * the rasteriser. Every query goes through FontAt, which opens a font on first use for a size and
 * weight and keeps it until the rasteriser is destroyed.
 */
#include "engine/ui/sdl/TtfFonts.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <map>
#include <memory>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/ui/Font.h"

namespace engine {

namespace {
const char* const DefaultRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const DefaultBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

class TtfRasterizer final : public FontRasterizer {
public:
    TtfRasterizer(std::string regular, std::string bold) : m_Paths{std::move(regular), std::move(bold)} {}
    ~TtfRasterizer() override {
        // Entries may be null, as FontAt also stores failed openings.
        for (auto& [key, font] : m_Fonts)
            if (font) TTF_CloseFont(font);
    }

    FontMetrics Metrics(int px, bool bold) override {
        // Without a font the default FontMetrics values are returned.
        FontMetrics m;
        if (TTF_Font* f = FontAt(px, bold)) {
            m.ascent = TTF_FontAscent(f);
            m.descent = TTF_FontDescent(f);
            m.lineSkip = TTF_FontLineSkip(f);
        }
        return m;
    }

    bool Glyph(uint32_t cp, int px, bool bold, GlyphBitmap& out) override {
        TTF_Font* f = FontAt(px, bold);
        if (!f || !TTF_GlyphIsProvided32(f, cp)) return false;
        int minx, maxx, miny, maxy, advance;
        if (TTF_GlyphMetrics32(f, cp, &minx, &maxx, &miny, &maxy, &advance) != 0) return false;
        // From here on the result is true even if no bitmap can be made, so the advance still
        // reaches the caller and a space moves the pen.
        out = {};
        out.advance = advance;
        SDL_Surface* s = TTF_RenderGlyph32_Blended(f, cp, SDL_Color{255, 255, 255, 255});
        if (!s) return true; // a glyph without pixels (a space)
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(s);
        if (!rgba) return true;
        // Crop to the ink. The surface's rows start at the ascent line; its columns start at the pen,
        // shifted right by a negative left bearing.
        int x0 = rgba->w, y0 = rgba->h, x1 = -1, y1 = -1;
        auto alphaAt = [&](int x, int y) { return static_cast<const uint8_t*>(rgba->pixels)[y * rgba->pitch + x * 4 + 3]; };
        for (int y = 0; y < rgba->h; ++y)
            for (int x = 0; x < rgba->w; ++x)
                if (alphaAt(x, y)) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        // The bounds start inside out (x1 = -1), so a surface without ink fails this test and
        // leaves the bitmap empty.
        if (x1 >= x0 && y1 >= y0) {
            out.width = x1 - x0 + 1;
            out.height = y1 - y0 + 1;
            // With minx = -2 and ink from column 0, left is -2 and the ink begins before the pen;
            // with minx = 3 nothing is subtracted.
            out.left = x0 - std::max(0, -minx);
            // Height of the top ink row above the baseline: ascent 30 and first ink row 8 give 22.
            out.top = TTF_FontAscent(f) - y0;
            out.alpha.resize(static_cast<size_t>(out.width) * out.height);
            for (int y = 0; y < out.height; ++y)
                for (int x = 0; x < out.width; ++x) out.alpha[static_cast<size_t>(y) * out.width + x] = alphaAt(x0 + x, y0 + y);
        }
        SDL_FreeSurface(rgba);
        return true;
    }

    int Kerning(uint32_t a, uint32_t b, int px, bool bold) override {
        TTF_Font* f = FontAt(px, bold);
        return f ? TTF_GetFontKerningSizeGlyphs32(f, a, b) : 0;
    }

    bool CanOpen() { return FontAt(32, false) != nullptr; }

private:
    // A failure is stored as null too, so a missing font is tried and logged once per size and
    // weight, not for each glyph. A regular face standing in for bold is opened separately under
    // the bold key, so each entry owns its handle and is closed once.
    TTF_Font* FontAt(int px, bool bold) {
        auto key = std::make_pair(px, bold);
        auto it = m_Fonts.find(key);
        if (it != m_Fonts.end()) return it->second;
        TTF_Font* f = TTF_OpenFont(m_Paths[bold ? 1 : 0].c_str(), px);
        if (!f && bold) f = TTF_OpenFont(m_Paths[0].c_str(), px); // no bold face: the regular one
        if (!f) Log::Error(std::string("font ") + m_Paths[bold ? 1 : 0] + ": " + TTF_GetError());
        m_Fonts[key] = f;
        return f;
    }

    // Index 0 is the regular path, 1 the bold one.
    std::string m_Paths[2];
    std::map<std::pair<int, bool>, TTF_Font*> m_Fonts;
};
} // namespace

bool InstallTtfFonts(const std::string& regularPath, const std::string& boldPath) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Log::Error(std::string("fonts unavailable: ") + TTF_GetError());
        return false;
    }
    std::string regular = regularPath.empty() ? DefaultRegular : regularPath;
    // The default bold goes only with the default regular. A caller that gives just a regular path
    // gets it for bold as well, so two families are not mixed.
    std::string bold = boldPath.empty() ? (regularPath.empty() ? DefaultBold : regularPath) : boldPath;
    // Only the regular file is required, since FontAt falls back to it when bold does not open.
    if (!files::Exists(regular)) {
        Log::Error("font not found: " + regular + " (install fonts-dejavu-core); text is not drawn");
        return false;
    }
    auto r = std::make_shared<TtfRasterizer>(regular, bold);
    if (!r->CanOpen()) return false;
    Fonts::SetRasterizer(r);
    return true;
}

} // namespace engine
