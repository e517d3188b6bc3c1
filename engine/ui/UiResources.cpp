/*
 * Supplies the UI's sprites and glyphs as texture regions, made on first request and kept in maps.
 * GetSprite draws built-in shapes from distance functions or reads a file through the installed
 * loader; both paths end in FromPixels, which stores the pixels and works out which parts are
 * visible, plain or round. GetGlyph puts font bitmaps into the same atlas. Failures are stored as
 * null, so each is tried and logged once per path, and callers must handle a null result.
 */
#include "engine/ui/UiResources.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Sprite.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/ui/Font.h"
#include "engine/ui/VisibleParts.h"

namespace engine {

namespace {
// One loader for the whole program, shared by all UiResources objects. As a function-local static
// it is built on first use, so it can be installed before any of them exists.
ImageLoader& Loader() {
    static ImageLoader loader;
    return loader;
}

// Coverage of a shape given its signed distance in pixels (negative inside), antialiased over one pixel.
uint8_t Coverage(float d) { return static_cast<uint8_t>(std::clamp(0.5f - d, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Samples the distance at pixel centres and writes it to alpha only. Colour stays white even where
// the shape is clear, so filtering across the rim mixes in no dark fringe. A distance of 0 gives
// alpha 128, -0.5 or less gives 255, and 0.5 or more gives 0.
std::vector<uint8_t> Shape(int w, int h, const std::function<float(float, float)>& distance) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4, 255);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) px[(static_cast<size_t>(y) * w + x) * 4 + 3] = Coverage(distance(x + 0.5f, y + 0.5f));
    return px;
}

// Folds the point into one quadrant and measures from an inner box shrunk by r, whose corners are
// the centres of the rounding circles. For a 96 box with r 32 the inner half size is 16: the point
// (0, 48) has qx 32 and qy -16, so the result is 32 - 32 = 0, exactly on the edge.
float RoundedBoxDistance(float x, float y, float w, float h, float r) {
    float qx = std::abs(x - w * 0.5f) - (w * 0.5f - r);
    float qy = std::abs(y - h * 0.5f) - (h * 0.5f - r);
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}
} // namespace

UiResources::UiResources() : UiResources(Engine::Current().textures()) {}
// The atlas keeps a reference to the store, so the store must outlive this object.
UiResources::UiResources(TextureStore& store) : m_Store(store), m_Atlas(store) {}

UiResources& UiResources::Current() { return Engine::Current().Module<UiResources>(); }

void UiResources::SetImageLoader(ImageLoader loader) { Loader() = std::move(loader); }
bool UiResources::HasImageLoader() { return static_cast<bool>(Loader()); }

std::unique_ptr<SpriteImage> UiResources::FromPixels(int w, int h, const std::vector<uint8_t>& rgba, Vector4 border) {
    auto s = std::make_unique<SpriteImage>();
    // Images up to 510 pixels a side share the atlas. Larger ones would take up most of a page's
    // width or height.
    if (w + 2 <= UiAtlas::PageSize / 2 && h + 2 <= UiAtlas::PageSize / 2) {
        s->region = m_Atlas.Add(w, h, rgba.data(), true);
    } else { // a large picture gets a texture of its own
        s->region.texture = m_Store.Create(w, h, rgba);
        s->region.width = w;
        s->region.height = h;
        s->region.uv = {0, 0, 1, 1};
    }
    s->size = {static_cast<float>(w), static_cast<float>(h)};
    s->border = border;
    s->visibleParts = VisibleParts(w, h, rgba.data());
    SplitImageParts split = SplitParts(w, h, rgba.data());
    s->sampledParts = std::move(split.sampled);
    s->plainParts = std::move(split.plain);
    s->plainColor = split.color;
    // Takes plainColor as input, so it has to follow the split that sets it.
    s->round = FindRoundParts(w, h, rgba.data(), s->plainColor);
    if (border != Vector4(0)) {
        // The border is ordered left, bottom, right, top, while pixel rows count from the top. The
        // middle's rows therefore run from top to h - bottom.
        const int left = static_cast<int>(border.x), bottom = static_cast<int>(border.y);
        const int right = static_cast<int>(border.z), top = static_cast<int>(border.w);
        // The block tested is one pixel larger than the middle on each side, because filtering at
        // the middle's edge also reads the neighbouring pixel. For a 96 image with borders of 32
        // it spans 31 to 65 instead of 32 to 64.
        s->plainCentre = PlainBlock(w, h, rgba.data(), left - 1, top - 1, w - right + 1, h - bottom + 1, s->centreColor);
        // Each border's rows (or columns) of the middle's colour, counted out from the middle.
        auto depth = [&](int most, auto block) {
            // Grows the block one row or column at a time and stops at the first that is not plain
            // or has another colour. If depths 1 to 5 match and 6 does not, the result is 5. The
            // border's own size is the limit.
            int d = 0;
            UiColor color;
            while (d < most && block(d + 1, color) && color == s->centreColor) ++d;
            return static_cast<float>(d);
        };
        // centreColor is compared against only when the middle turned out plain. The four depths
        // keep the order of border: left, bottom, right, top.
        if (s->plainCentre) {
            const uint8_t* px = rgba.data();
            s->plainBorder = {
                depth(left, [&](int d, UiColor& k) { return PlainBlock(w, h, px, left - d - 1, top - 1, left + 1, h - bottom + 1, k); }),
                depth(bottom, [&](int d, UiColor& k) { return PlainBlock(w, h, px, left - 1, h - bottom - 1, w - right + 1, h - bottom + d + 1, k); }),
                depth(right, [&](int d, UiColor& k) { return PlainBlock(w, h, px, w - right - 1, top - 1, w - right + d + 1, h - bottom + 1, k); }),
                depth(top, [&](int d, UiColor& k) { return PlainBlock(w, h, px, left - 1, top - d - 1, w - right + 1, top + 1, k); })};
        }
    }
    return s;
}

std::unique_ptr<SpriteImage> UiResources::Builtin(const std::string& path) {
    if (path == "UI/Circle") {
        const int n = 128;
        return FromPixels(n, n, Shape(n, n, [&](float x, float y) {
                              // The radius is 63, one less than half the image. The outermost
                              // pixel centres lie at least 63.5 from the middle and get no
                              // coverage, so the smooth rim is not cut off at the image's edge.
                              return std::hypot(x - n * 0.5f, y - n * 0.5f) - (n * 0.5f - 1);
                          }),
                          Vector4(0));
    }
    if (path == "UI/Ring" || path == "UI/RingBold") {
        const int n = 128;
        const float thickness = path == "UI/Ring" ? 10 : 18;
        return FromPixels(n, n, Shape(n, n, [&](float x, float y) {
                              float r = std::hypot(x - n * 0.5f, y - n * 0.5f);
                              float outer = n * 0.5f - 1;
                              // Distance to the band's centre line less half its thickness. With
                              // thickness 10 the centre line is at 58 and the band covers radii 53
                              // to 63; with 18 it covers 45 to 63.
                              return std::abs(r - (outer - thickness * 0.5f)) - thickness * 0.5f;
                          }),
                          Vector4(0));
    }
    if (path == "UI/Rounded") {
        const int n = 96;
        const float r = 32;
        // The border equals the corner radius, so the curves lie wholly in the corner slices and
        // stretching the rest does not distort them.
        return FromPixels(n, n, Shape(n, n, [&](float x, float y) { return RoundedBoxDistance(x, y, n, n, r); }),
                          Vector4(r));
    }
    if (path == "UI/Vignette") {
        // Opaque at the edge, clear from the border inwards, for a sliced image with no middle: a glow
        // around the screen's rim that leaves the middle undrawn.
        const int n = 64;
        // Half the image on each side, so the borders meet and the middle slice is empty.
        const float border = n * 0.5f;
        std::vector<uint8_t> px(static_cast<size_t>(n) * n * 4, 255);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                float edge = std::min(std::min(x + 0.5f, n - x - 0.5f), std::min(y + 0.5f, n - y - 0.5f));
                // t falls linearly from the rim inwards and is squared for a softer tail. At 0.5
                // pixels from the edge alpha is 247, at 15.5 it is 68, and at 31.5 it rounds to 0.
                float t = std::clamp(1.0f - edge / border, 0.0f, 1.0f);
                px[(static_cast<size_t>(y) * n + x) * 4 + 3] = static_cast<uint8_t>(t * t * 255.0f + 0.5f);
            }
        auto sprite = FromPixels(n, n, px, Vector4(border));
        sprite->edgeFade = true;
        return sprite;
    }
    if (path == "UI/Arrow") {
        // Points along +x with a notch at the back; symmetric top to bottom, so it reads the same
        // whichever way the rows are stored.
        const int n = 96;
        const float c = n * 0.5f;
        return FromPixels(n, n, Shape(n, n, [&](float x, float y) {
                              float dy = std::abs(y - c);
                              // Edges of the head: from the tip (n - 4, c) back to (8, c -+ 38).
                              auto side = [&](float tipX, float backX, float half) {
                                  // Signed distance to the line from the tip to a back corner,
                                  // negative towards the axis. As dy is already mirrored, one line
                                  // serves both halves. For the head, both (92, dy 0) and (8, dy
                                  // 38) give 0.
                                  float ex = tipX - backX, ey = half;
                                  float len = std::hypot(ex, ey);
                                  return ((x - tipX) * ey + dy * ex) / len;
                              };
                              float head = std::max(side(n - 4.0f, 8.0f, 38.0f), 8.0f - x);
                              float notch = side(34.0f, 8.0f, 38.0f);
                              // The larger distance intersects two shapes, and negating the notch
                              // cuts it out. On the axis at x 20 the head gives -12 but the
                              // negated notch about 11.6, so the point is clear; at x 50 both are
                              // negative and it is filled.
                              return std::max(head, -notch);
                          }),
                          Vector4(0));
    }
    return nullptr;
}

std::unique_ptr<SpriteImage> UiResources::FromFile(const std::string& path) {
    if (!Resources::IsSafePath(path)) {
        Log::Error("sprite '" + path + "' leaves the resource folder; drawn plain");
        return nullptr;
    }
    if (!Loader()) {
        Log::Error("sprite '" + path + "': no image reader in this build; drawn plain");
        return nullptr;
    }
    std::string file = files::Join(files::Join(Engine::Current().resources().Root(), "resources"), path + Sprite::FILE_EXTENSION);
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    std::string err;
    // FromPixels reads w * h * 4 bytes without checking, so a loader result of any other size is
    // refused here. The signs are tested before the cast, as a negative size would wrap to a huge
    // one.
    if (!Loader()(file, w, h, rgba, err) || w <= 0 || h <= 0 || rgba.size() != static_cast<size_t>(w) * h * 4) {
        Log::Error("sprite '" + path + "' cannot be read" + (err.empty() ? "" : ": " + err) + "; drawn plain");
        return nullptr;
    }
    return FromPixels(w, h, rgba, Vector4(0));
}

// The image is held by a unique_ptr, so the returned pointer stays valid when the map grows. An
// empty path gives null without a log line or an entry.
const SpriteImage* UiResources::GetSprite(const std::string& path) {
    if (path.empty()) return nullptr;
    auto it = m_Sprites.find(path);
    if (it == m_Sprites.end()) {
        // The prefix "UI/" is reserved: such a path is not looked up as a file, even when no
        // built-in has that name.
        std::unique_ptr<SpriteImage> s = path.rfind("UI/", 0) == 0 ? Builtin(path) : nullptr;
        if (!s && path.rfind("UI/", 0) == 0) Log::Error("sprite '" + path + "' is not a built-in sprite; drawn plain");
        if (!s && path.rfind("UI/", 0) != 0) s = FromFile(path);
        it = m_Sprites.emplace(path, std::move(s)).first;
    }
    return it->second.get();
}

// Size and weight are part of the key, since glyphs are drawn pixel for pixel and each size needs
// its own bitmap. A code point without a bitmap is stored as null and not asked for again.
const AtlasGlyph* UiResources::GetGlyph(uint32_t cp, int px, bool bold) {
    auto key = std::make_tuple(cp, px, bold);
    auto it = m_Glyphs.find(key);
    if (it == m_Glyphs.end()) {
        std::unique_ptr<AtlasGlyph> g;
        if (const GlyphBitmap* b = Fonts::Bitmap(cp, px, bold)) {
            std::vector<uint8_t> rgba(static_cast<size_t>(b->width) * b->height * 4, 255);
            for (size_t i = 0; i < b->alpha.size(); ++i) rgba[i * 4 + 3] = b->alpha[i];
            g = std::make_unique<AtlasGlyph>();
            // The border stays clear, because repeating the edge pixels would smear the glyph's
            // outline outwards.
            g->region = m_Atlas.Add(b->width, b->height, rgba.data(), false);
            g->left = b->left;
            g->top = b->top;
        }
        it = m_Glyphs.emplace(key, std::move(g)).first;
    }
    return it->second.get();
}

} // namespace engine
