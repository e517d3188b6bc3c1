/*
 * Lays text out in screen pixels and draws it as one textured quad per glyph. The canvas scale,
 * with any frames included, turns the font size and box into pixels; the layout is made at that
 * size, and results are divided by the scale to return to local units. Populate and
 * PreferredHeight share one cached layout, while PreferredWidth makes its own.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/assets/Reflect.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/ReferenceFrame.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiResources.h"

namespace engine {

float Text::CanvasScale() const { return ReferenceFrame::PixelsPerUnit(transform()); }

int Text::PixelSize(float canvasScale) const {
    // Font size 30 at scale 0.5625 is 16.9, so 17 pixels; tiny text still gets one.
    return std::max(1, static_cast<int>(std::lround(fontSize * canvasScale)));
}

TextLayoutSettings Text::Settings(float canvasScale) const {
    TextLayoutSettings s;
    s.pixelSize = PixelSize(canvasScale);
    s.bold = bold;
    s.alignment = alignment;
    s.wrap = wrap;
    s.lineSpacing = lineSpacing;
    RectTransform* rt = rectTransform();
    Vector2 size = rt ? rt->size() : Vector2(0);
    s.width = size.x * canvasScale;
    s.height = size.y * canvasScale;
    return s;
}

TextLayoutResult Text::Layout(float canvasScale) const { return CachedLayout(canvasScale); }

// Holds a single entry, so the reference returned shows other contents after a call with a
// different scale, text or setting.
const TextLayoutResult& Text::CachedLayout(float canvasScale) const {
    TextLayoutSettings s = Settings(canvasScale);
    const TextLayoutSettings& c = m_Cache.settings;
    // The font generation is part of the key, so a layout made with an earlier set of fonts is not
    // reused. Any new setting that affects layout must be compared here too.
    const bool same = m_Cache.fonts == Fonts::Generation() && m_Cache.text == text && c.pixelSize == s.pixelSize &&
                      c.bold == s.bold && c.alignment == s.alignment && c.wrap == s.wrap &&
                      c.lineSpacing == s.lineSpacing && c.width == s.width && c.height == s.height;
    if (!same) {
        m_Cache.result = LayoutText(text, s);
        m_Cache.text = text;
        m_Cache.settings = s;
        m_Cache.fonts = Fonts::Generation();
    }
    return m_Cache.result;
}

float Text::PreferredWidth() const {
    float k = CanvasScale();
    // Wrapping is off and the box size is left at its default, so the current width does not
    // influence the answer. Going around the cache keeps the entry made for drawing.
    TextLayoutSettings s;
    s.pixelSize = PixelSize(k);
    s.bold = bold;
    s.wrap = false;
    s.lineSpacing = lineSpacing;
    return std::ceil(LayoutText(text, s).width) / k;
}

float Text::PreferredHeight() const {
    float k = CanvasScale();
    // Rounded up in pixels before the division: 41.2 pixels at scale 2 become 42, or 21 units.
    return std::ceil(Layout(k).height) / k;
}

void Text::Populate(UiMesh& mesh) {
    RectTransform* rt = rectTransform();
    if (!rt || text.empty()) return;
    const float k = CanvasScale(); // the canvas's scale within any frame it sits in
    const int px = PixelSize(k);
    const TextLayoutResult& layout = CachedLayout(k);
    RectTransform::Rect r = rt->rect();
    const Matrix4& m = mesh.matrix();
    // Local canvas units to layout pixels and back: the layout is in pixels of the box.
    const float toLocal = 1.0f / k;
    // Upright at its canvas's scale: glyph corners land on whole pixels.
    const bool pixelAligned = std::abs(m[0][1]) < 1e-4f && std::abs(m[1][0]) < 1e-4f &&
                              std::abs(m[0][0] - k) < 1e-3f * k && std::abs(m[1][1] - k) < 1e-3f * k;
    const Color c = mesh.baseColor();
    for (const PlacedGlyph& g : layout.glyphs) {
        // Asked for at the same pixel size and weight as the layout, or the glyphs would not match
        // their places.
        const AtlasGlyph* ag = mesh.resources().GetGlyph(g.codepoint, px, bold);
        if (!ag) continue;
        float x0 = g.x + ag->left, y1 = g.baseline + ag->top;
        float x1 = x0 + ag->region.width, y0 = y1 - ag->region.height;
        const UiRect& uv = ag->region.uv;
        // Runs from the bottom left corner counter-clockwise, as the positions do; v grows
        // downwards while y grows up, so the bottom corners take the larger v.
        const Vector2 t[4] = {{uv.x, uv.y + uv.height}, {uv.x + uv.width, uv.y + uv.height}, {uv.x + uv.width, uv.y},
                              {uv.x, uv.y}};
        Vector2 local[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
        // Layout pixels start at the rectangle's lower left corner.
        for (auto& p : local) p = Vector2(r.x, r.y) + p * toLocal;
        if (pixelAligned) {
            Vector2 origin = Vector2(m * Vector4(local[0], 0, 1));
            // Only the origin is rounded and the size is the region's own, so each texel covers
            // one pixel; rounding every corner could stretch a glyph by a pixel.
            origin = {std::round(origin.x), std::round(origin.y)};
            const float w = static_cast<float>(ag->region.width), h = static_cast<float>(ag->region.height);
            const Vector2 p[4] = {origin, origin + Vector2(w, 0), origin + Vector2(w, h), origin + Vector2(0, h)};
            mesh.ScreenQuad(p, t, c, ag->region.texture);
        } else {
            mesh.Quad(local, t, c, ag->region.texture);
        }
    }
}

void Text::Reflect(Reflector& r) {
    Graphic::Reflect(r);
    r.Field("text", text);
    r.Field("fontSize", fontSize);
    r.Field("alignment", alignment);
    r.Field("wrap", wrap);
    r.Field("bold", bold);
    r.Field("lineSpacing", lineSpacing);
}

} // namespace engine
