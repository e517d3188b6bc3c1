#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/assets/Reflect.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiResources.h"

namespace engine {

namespace {
using Rect = RectTransform::Rect;

// Image coordinates of a point given as fractions of the sprite (x right, y up).
Vector2 UvAt(const UiRect& uv, float nx, float ny) { return {uv.x + nx * uv.width, uv.y + (1 - ny) * uv.height}; }

// A part of the rectangle given as fractions of it, drawn with the same part of the sprite.
void Part(UiMesh& mesh, const Rect& r, const UiRect& uv, float x0, float y0, float x1, float y1, Color c,
          TextureId tex) {
    if (x1 <= x0 || y1 <= y0) return;
    const Vector2 p[4] = {{r.x + x0 * r.width, r.y + y0 * r.height},
                          {r.x + x1 * r.width, r.y + y0 * r.height},
                          {r.x + x1 * r.width, r.y + y1 * r.height},
                          {r.x + x0 * r.width, r.y + y1 * r.height}};
    const Vector2 t[4] = {UvAt(uv, x0, y0), UvAt(uv, x1, y0), UvAt(uv, x1, y1), UvAt(uv, x0, y1)};
    mesh.Quad(p, t, c, tex);
}

// The same part in the plain colour `plain` (an image texel) times `c`, with no image.
void PlainPart(UiMesh& mesh, const Rect& r, float x0, float y0, float x1, float y1, Color c, UiColor plain) {
    if (x1 <= x0 || y1 <= y0) return;
    const Vector2 p[4] = {{r.x + x0 * r.width, r.y + y0 * r.height},
                          {r.x + x1 * r.width, r.y + y0 * r.height},
                          {r.x + x1 * r.width, r.y + y1 * r.height},
                          {r.x + x0 * r.width, r.y + y1 * r.height}};
    const Color k{c.r * plain.r / 255.0f, c.g * plain.g / 255.0f, c.b * plain.b / 255.0f, c.a * plain.a / 255.0f};
    const Color colors[4] = {k, k, k, k};
    mesh.PlainQuad(p, colors);
}

// Below this many screen pixels a sprite is drawn as one quad: splitting a small one saves little.
constexpr float SplitArea = 64.0f * 64.0f;

// Below this many screen pixels of one plain colour a sprite samples them too: a draw of their own
// would cost more than it saves.
constexpr float PlainArea = 96.0f * 96.0f;

float ScreenArea(const UiMesh& mesh, const Rect& r) {
    const Matrix4& m = mesh.matrix();
    return r.width * glm::length(Vector3(m[0])) * r.height * glm::length(Vector3(m[1]));
}

float PartsArea(const std::vector<UiRect>& parts, float x0, float y0, float x1, float y1) {
    float a = 0;
    for (const UiRect& p : parts)
        a += std::max(0.0f, std::min(x1, p.x + p.width) - std::max(x0, p.x)) *
             std::max(0.0f, std::min(y1, p.y + p.height) - std::max(y0, p.y));
    return a;
}

// A round sprite by its bands (see RoundParts), over the sweep of `sweep` radians (negative:
// clockwise) from the angle `from`, or all the way round when `whole`: only its ring is drawn, not
// its clear middle and corners. A plain band is drawn in its colour when `plain`, else sampled.
void Round(UiMesh& mesh, const Rect& r, const SpriteImage& s, Color c, bool plain, bool whole, float from = 0,
           float sweep = 0) {
    // Where the bands are cut: every corner's ray, and the sweep's ends.
    struct Spoke {
        int ray;     // the corner's ray, or -1
        float angle; // when between rays
    };
    static std::vector<Spoke> spokes;
    spokes.clear();
    if (whole) {
        for (int k = 0; k <= RoundSides; ++k) spokes.push_back({k % RoundSides, 0});
    } else {
        constexpr float Step = 2 * math::Pi / RoundSides, Apart = 1e-4f;
        const float to = from + sweep, first = from / Step - 0.5f, last = to / Step - 0.5f;
        spokes.push_back({-1, from});
        if (sweep > 0)
            for (int m = static_cast<int>(std::ceil(first + Apart)); m <= static_cast<int>(std::floor(last - Apart)); ++m)
                spokes.push_back({((m % RoundSides) + RoundSides) % RoundSides, 0});
        else
            for (int m = static_cast<int>(std::floor(first - Apart)); m >= static_cast<int>(std::ceil(last + Apart)); --m)
                spokes.push_back({((m % RoundSides) + RoundSides) % RoundSides, 0});
        spokes.push_back({-1, to});
    }
    auto at = [](const RoundContour& contour, const Spoke& spoke) {
        return spoke.ray >= 0 ? RoundCorner(contour, spoke.ray) : RoundContourPoint(contour, spoke.angle);
    };
    const UiRect& uv = s.region.uv;
    const Color k{c.r * s.plainColor.r / 255.0f, c.g * s.plainColor.g / 255.0f, c.b * s.plainColor.b / 255.0f,
                  c.a * s.plainColor.a / 255.0f};
    const Color plainColors[4] = {k, k, k, k};
    const bool clockwise = !whole && sweep < 0;
    // One kind of band and then the other, the kind of the batch before first.
    const bool plainFirst = mesh.LastBatchIsPlain();
    for (int pass = 0; pass < 2; ++pass)
        for (const RoundBand& band : s.round.bands) {
            const bool asPlain = band.plain && plain;
            if (asPlain != (plainFirst == (pass == 0))) continue;
            const bool fromCentre = std::all_of(band.inner.begin(), band.inner.end(), [](float d) { return d == 0; });
            for (size_t i = 0; i + 1 < spokes.size(); ++i) {
                // Counter-clockwise winding whichever way the sweep turns.
                const Spoke& a = spokes[clockwise ? i + 1 : i];
                const Spoke& b = spokes[clockwise ? i : i + 1];
                const Vector2 n[4] = {at(band.inner, a), at(band.outer, a), at(band.outer, b),
                                      fromCentre ? at(band.outer, b) : at(band.inner, b)};
                Vector2 p[4], t[4];
                for (int j = 0; j < 4; ++j) {
                    p[j] = {r.x + (0.5f + n[j].x) * r.width, r.y + (0.5f + n[j].y) * r.height};
                    t[j] = UvAt(uv, 0.5f + n[j].x, 0.5f + n[j].y);
                }
                if (asPlain) mesh.PlainQuad(p, plainColors);
                else mesh.Quad(p, t, c, s.region.texture);
            }
        }
}

// Whether drawing a sprite `area` screen pixels large by its round bands costs less than by its
// rectangular parts: a sampled pixel costs a software renderer about twice a plain one, and a
// plain stretch too small pays for nothing but a change of batch.
bool RoundIsCheaper(const SpriteImage& s, float area) {
    if (s.round.bands.empty()) return false;
    auto cost = [&](float sampled, float plain) { return 2 * sampled + (plain * area >= PlainArea ? 1 : 2) * plain; };
    float sampled = 0, plain = 0;
    for (const UiRect& p : s.sampledParts) sampled += p.width * p.height;
    for (const UiRect& p : s.plainParts) plain += p.width * p.height;
    return cost(s.round.sampledArea, s.round.plainArea) < cost(sampled, plain);
}

// The part [x0, x1] x [y0, y1] (fractions, y up) of the rectangle showing the same part of the
// sprite: by the sprite's visible parts alone when it is large on screen, so its clear stretches
// cost nothing.
void Shown(UiMesh& mesh, const Rect& r, const SpriteImage* s, const AtlasRegion& region, float x0, float y0, float x1,
           float y1, Color c) {
    if (!s || ScreenArea(mesh, r) < SplitArea) {
        Part(mesh, r, region.uv, x0, y0, x1, y1, c, region.texture);
        return;
    }
    // Sampling an image costs a software renderer as much again as filling its pixels: where the
    // image is one colour, that colour is drawn instead.
    const float area = ScreenArea(mesh, r);
    if (x0 == 0 && y0 == 0 && x1 == 1 && y1 == 1 && RoundIsCheaper(*s, area)) {
        Round(mesh, r, *s, c, s->round.plainArea * area >= PlainArea, true);
        return;
    }
    if (PartsArea(s->plainParts, x0, y0, x1, y1) * area < PlainArea) {
        for (const UiRect& p : s->visibleParts)
            Part(mesh, r, region.uv, std::max(x0, p.x), std::max(y0, p.y), std::min(x1, p.x + p.width),
                 std::min(y1, p.y + p.height), c, region.texture);
        return;
    }
    // The parts do not overlap: the kind of the batch before goes first, to share it.
    const bool plainFirst = mesh.LastBatchIsPlain();
    for (int pass = 0; pass < 2; ++pass) {
        if (plainFirst == (pass == 0))
            for (const UiRect& p : s->plainParts)
                PlainPart(mesh, r, std::max(x0, p.x), std::max(y0, p.y), std::min(x1, p.x + p.width),
                          std::min(y1, p.y + p.height), c, s->plainColor);
        else
            for (const UiRect& p : s->sampledParts)
                Part(mesh, r, region.uv, std::max(x0, p.x), std::max(y0, p.y), std::min(x1, p.x + p.width),
                     std::min(y1, p.y + p.height), c, region.texture);
    }
}

// The point of the unit square's edge seen from its centre at `angle` (radians, from +x, counter-clockwise).
Vector2 EdgePoint(float angle) {
    float c = std::cos(angle), s = std::sin(angle);
    float t = 0.5f / std::max(std::abs(c), std::abs(s));
    return {0.5f + c * t, 0.5f + s * t};
}

void Radial(UiMesh& mesh, const Rect& r, const SpriteImage* s, const AtlasRegion& region, float amount, int origin,
            bool clockwise, Color c) {
    const float start[4] = {-0.5f * math::Pi, 0, 0.5f * math::Pi, math::Pi}; // bottom, right, top, left
    float a0 = start[std::clamp(origin, 0, 3)];
    float dir = clockwise ? -1.0f : 1.0f;
    float sweep = amount * 2 * math::Pi;
    const float area = ScreenArea(mesh, r);
    if (s && !s->round.bands.empty() && area >= SplitArea) { // a ring's sweep covers the ring alone
        Round(mesh, r, *s, c, s->round.plainArea * area >= PlainArea, false, a0, dir * sweep);
        return;
    }
    const UiRect& uv = region.uv;
    const TextureId tex = region.texture;
    // Fan from the centre through the sweep's ends and every corner in between.
    std::vector<float> angles{a0};
    const float quarter = 0.5f * math::Pi;
    // First corner after a0 in the sweep's direction (corners at 45 + 90k degrees).
    float k = dir > 0 ? std::floor((a0 - quarter * 0.5f) / quarter) + 1 : std::ceil((a0 - quarter * 0.5f) / quarter) - 1;
    for (float corner = quarter * 0.5f + k * quarter; std::abs(corner - a0) < sweep - 1e-6f; corner += dir * quarter)
        angles.push_back(corner);
    angles.push_back(a0 + dir * sweep);
    auto place = [&](Vector2 n) { return Vector2{r.x + n.x * r.width, r.y + n.y * r.height}; };
    const Vector2 centre = place({0.5f, 0.5f});
    const Vector2 centreUv = UvAt(uv, 0.5f, 0.5f);
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        Vector2 na = EdgePoint(angles[i]), nb = EdgePoint(angles[i + 1]);
        // Counter-clockwise winding whichever way the sweep turns.
        if (dir < 0) std::swap(na, nb);
        const Vector2 p[4] = {centre, place(na), place(nb), place(nb)};
        const Vector2 t[4] = {centreUv, UvAt(uv, na.x, na.y), UvAt(uv, nb.x, nb.y), UvAt(uv, nb.x, nb.y)};
        mesh.Quad(p, t, c, tex);
    }
}

// The border of an edge-fading sprite as rings of plain colour, each graded from its outer to its
// inner side, with mitred corners like the image's: a screen-wide rim glow is the largest thing the
// UI draws, and sampling an image costs a software renderer as much again as filling the pixels.
// The rings follow the fade's curve closely enough to differ from the image by under one colour
// step of 255.
void EdgeFade(UiMesh& mesh, const float (&xs)[4], const float (&ys)[4], Color c) {
    constexpr int Rings = 8;
    auto corners = [&](int k, Vector2 (&out)[4]) { // lower-left, lower-right, upper-right, upper-left
        const float f = static_cast<float>(k) / Rings;
        const float x0 = xs[0] + f * (xs[1] - xs[0]), x1 = xs[3] - f * (xs[3] - xs[2]);
        const float y0 = ys[0] + f * (ys[1] - ys[0]), y1 = ys[3] - f * (ys[3] - ys[2]);
        out[0] = {x0, y0}, out[1] = {x1, y0}, out[2] = {x1, y1}, out[3] = {x0, y1};
    };
    auto at = [&](int k) {
        const float left = 1.0f - static_cast<float>(k) / Rings;
        return Color{c.r, c.g, c.b, c.a * left * left};
    };
    Vector2 outer[4], inner[4];
    corners(0, outer);
    for (int k = 0; k < Rings; ++k) {
        corners(k + 1, inner);
        const Color a = at(k), b = at(k + 1);
        for (int side = 0; side < 4; ++side) { // bottom, right, top, left
            const int next = (side + 1) % 4;
            const Vector2 p[4] = {outer[side], outer[next], inner[next], inner[side]};
            const Color colors[4] = {a, a, b, b};
            mesh.PlainQuad(p, colors);
        }
        std::copy(std::begin(inner), std::end(inner), std::begin(outer));
    }
}

void Sliced(UiMesh& mesh, const Rect& r, const SpriteImage& s, float ppu, bool fillCenter, Color c) {
    const UiRect& uv = s.region.uv;
    Vector4 b = s.border / (ppu > 0 ? ppu : 1.0f); // left, bottom, right, top in canvas units
    // A rectangle smaller than its borders shrinks them evenly.
    float kx = b.x + b.z > r.width && b.x + b.z > 0 ? r.width / (b.x + b.z) : 1.0f;
    float ky = b.y + b.w > r.height && b.y + b.w > 0 ? r.height / (b.y + b.w) : 1.0f;
    b.x *= kx, b.z *= kx, b.y *= ky, b.w *= ky;
    const float xs[4] = {r.x, r.x + b.x, r.x + r.width - b.z, r.x + r.width};
    const float ys[4] = {r.y, r.y + b.y, r.y + r.height - b.w, r.y + r.height};
    if (s.edgeFade) { // its middle is clear, filled or not
        EdgeFade(mesh, xs, ys, c);
        return;
    }
    const float us[4] = {0, s.border.x / s.size.x, 1 - s.border.z / s.size.x, 1};
    const float vs[4] = {0, s.border.y / s.size.y, 1 - s.border.w / s.size.y, 1};
    // A panel's large middle is drawn without sampling, and so is the part of each border beside it
    // that is of the middle's colour: all but the rim's soft edge.
    const bool plainMiddle = fillCenter && s.plainCentre &&
                             ScreenArea(mesh, {xs[1], ys[1], xs[2] - xs[1], ys[2] - ys[1]}) >= PlainArea;
    struct Piece {
        float x0, y0, x1, y1, u0, v0, u1, v1;
        bool plain;
    };
    Piece pieces[13];
    int count = 0;
    auto add = [&](const Piece& p) {
        if (p.x1 > p.x0 && p.y1 > p.y0) pieces[count++] = p;
    };
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1 && !fillCenter) continue;
            Piece p{xs[i], ys[j], xs[i + 1], ys[j + 1], us[i], vs[j], us[i + 1], vs[j + 1], i == 1 && j == 1 && plainMiddle};
            if (!plainMiddle || (i == 1) == (j == 1)) { // a corner, or the middle
                add(p);
                continue;
            }
            // A border beside the middle: its side (left, bottom, right, top), cut across at the
            // depth of the middle's colour.
            const int side = i == 0 ? 0 : j == 0 ? 1 : i == 2 ? 2 : 3;
            const float f = s.border[side] > 0 ? std::min(1.0f, s.plainBorder[side] / s.border[side]) : 0;
            Piece inner = p, outer = p;
            inner.plain = true;
            switch (side) {
            case 0: inner.x0 = outer.x1 = p.x1 - f * (p.x1 - p.x0), inner.u0 = outer.u1 = p.u1 - f * (p.u1 - p.u0); break;
            case 1: inner.y0 = outer.y1 = p.y1 - f * (p.y1 - p.y0), inner.v0 = outer.v1 = p.v1 - f * (p.v1 - p.v0); break;
            case 2: inner.x1 = outer.x0 = p.x0 + f * (p.x1 - p.x0), inner.u1 = outer.u0 = p.u0 + f * (p.u1 - p.u0); break;
            default: inner.y1 = outer.y0 = p.y0 + f * (p.y1 - p.y0), inner.v1 = outer.v0 = p.v0 + f * (p.v1 - p.v0); break;
            }
            add(inner);
            add(outer);
        }
    }
    const UiColor& m = s.centreColor;
    const Color k{c.r * m.r / 255.0f, c.g * m.g / 255.0f, c.b * m.b / 255.0f, c.a * m.a / 255.0f};
    const Color colors[4] = {k, k, k, k};
    // The pieces do not overlap: the kind of the batch before goes first, to share it.
    const bool plainFirst = mesh.LastBatchIsPlain();
    for (int pass = 0; pass < 2; ++pass)
        for (int n = 0; n < count; ++n) {
            const Piece& q = pieces[n];
            if (q.plain != (plainFirst == (pass == 0))) continue;
            const Vector2 p[4] = {{q.x0, q.y0}, {q.x1, q.y0}, {q.x1, q.y1}, {q.x0, q.y1}};
            if (q.plain) {
                mesh.PlainQuad(p, colors);
                continue;
            }
            const Vector2 t[4] = {UvAt(uv, q.u0, q.v0), UvAt(uv, q.u1, q.v0), UvAt(uv, q.u1, q.v1), UvAt(uv, q.u0, q.v1)};
            mesh.Quad(p, t, c, s.region.texture);
        }
}
} // namespace

Vector2 Image::NativeSize() const {
    if (!sprite.IsSet() || !Engine::HasCurrent()) return {0, 0};
    const SpriteImage* s = UiResources::Current().GetSprite(sprite.path);
    return s ? s->size : Vector2(0, 0);
}

void Image::Populate(UiMesh& mesh) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Rect r = rt->rect();
    const SpriteImage* s = mesh.resources().GetSprite(sprite.path);
    const AtlasRegion& region = s ? s->region : mesh.resources().atlas().White();
    const Color c = mesh.baseColor();
    if (s && preserveAspect && imageType != ImageType::Sliced && s->size.x > 0 && s->size.y > 0 && r.width > 0 &&
        r.height > 0) {
        float aspect = s->size.x / s->size.y;
        if (r.width / r.height > aspect) {
            float w = r.height * aspect;
            r.x += (r.width - w) * 0.5f, r.width = w;
        } else {
            float h = r.width / aspect;
            r.y += (r.height - h) * 0.5f, r.height = h;
        }
    }
    switch (imageType) {
    case ImageType::Simple: Shown(mesh, r, s, region, 0, 0, 1, 1, c); return;
    case ImageType::Sliced:
        if (s && (s->border.x > 0 || s->border.y > 0 || s->border.z > 0 || s->border.w > 0))
            Sliced(mesh, r, *s, pixelsPerUnitMultiplier, fillCenter, c);
        else Shown(mesh, r, s, region, 0, 0, 1, 1, c);
        return;
    case ImageType::Filled: {
        float f = math::Clamp01(fillAmount);
        if (f <= 0) return;
        switch (fillMethod) {
        case FillMethod::Horizontal:
            if (fillOrigin == 1) Shown(mesh, r, s, region, 1 - f, 0, 1, 1, c);
            else Shown(mesh, r, s, region, 0, 0, f, 1, c);
            return;
        case FillMethod::Vertical:
            if (fillOrigin == 1) Shown(mesh, r, s, region, 0, 1 - f, 1, 1, c);
            else Shown(mesh, r, s, region, 0, 0, 1, f, c);
            return;
        case FillMethod::Radial360:
            if (f >= 1) Shown(mesh, r, s, region, 0, 0, 1, 1, c);
            else Radial(mesh, r, s, region, f, fillOrigin, fillClockwise, c);
            return;
        }
        return;
    }
    }
}

void Image::Reflect(Reflector& r) {
    if (r.RefsOnly()) return; // the sprite is an asset, never a part of a hierarchy
    Graphic::Reflect(r);
    r.Field("sprite", sprite);
    r.Field("imageType", imageType);
    r.Field("fillMethod", fillMethod);
    r.Field("fillAmount", fillAmount);
    r.Field("fillOrigin", fillOrigin);
    r.Field("fillClockwise", fillClockwise);
    r.Field("fillCenter", fillCenter);
    r.Field("preserveAspect", preserveAspect);
    r.Field("pixelsPerUnitMultiplier", pixelsPerUnitMultiplier);
}

} // namespace engine
