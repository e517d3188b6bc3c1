/*
 * Checks how VisibleParts and SplitParts cut a picture into rectangles that cover what shows and
 * skip clear stretches. Make builds each picture, Covered tells whether a texel's centre lies in
 * some rectangle, and Area adds the rectangles up. Coverage alone would accept one rectangle over
 * everything, so the tests also bound or compare the area and reject overlaps. Texel rows count
 * from the top, while the rectangles are fractions of the picture with y up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/ui/VisibleParts.h"

using namespace engine;

namespace {

struct Picture {
    int width, height;
    std::vector<uint8_t> rgba;
    uint8_t Alpha(int x, int y) const { return rgba[(static_cast<size_t>(y) * width + x) * 4 + 3]; }
};

// Colour is white throughout, even where alpha is 0, so a case varies nothing but alpha.
Picture Make(int w, int h, const std::function<uint8_t(int, int)>& alpha) {
    Picture p{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4, 255)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p.rgba[(static_cast<size_t>(y) * w + x) * 4 + 3] = alpha(x, y);
    return p;
}

// Whether the texel (x, y) (rows from the top) lies inside one of the parts (fractions, y up).
bool Covered(const std::vector<UiRect>& parts, const Picture& p, int x, int y) {
    // Takes the texel's centre and flips y: texel (63, 0) of a 64 x 64 picture becomes about
    // (0.992, 0.992), the top right.
    const float cx = (x + 0.5f) / p.width, cy = 1 - (y + 0.5f) / p.height;
    for (const UiRect& r : parts)
        if (cx > r.x && cx < r.x + r.width && cy > r.y && cy < r.y + r.height) return true;
    return false;
}

// A plain sum that counts overlaps twice, so it equals the covered area only for parts that lie
// apart.
float Area(const std::vector<UiRect>& parts) {
    float a = 0;
    for (const UiRect& r : parts) a += r.width * r.height;
    return a;
}

} // namespace

TEST(VisiblePartsTest, EveryTexelFilteringCanReachIsInsideAPartAndClearStretchesAreLeftOut) {
    const int n = 128;
    // A hard-edged ring from radius 45 to 63, about 0.37 of the picture; the limit of 0.65 leaves
    // room for parts coarser than texels.
    auto ring = [&](int x, int y) {
        float r = std::hypot(x + 0.5f - n * 0.5f, y + 0.5f - n * 0.5f);
        return static_cast<uint8_t>(std::abs(r - 54) < 9 ? 255 : 0);
    };
    struct Case {
        const char* what;
        Picture picture;
        float mostArea; // of the whole picture
    };
    // Alpha 1 already counts as visible. The 0.02 limit allows about 81 of the 4096 texels, so the
    // one faint texel must not bring in a large area.
    const Case cases[] = {
        {"a ring", Make(n, n, ring), 0.65f},
        {"one faint texel in a corner", Make(64, 64, [](int x, int y) { return uint8_t(x == 63 && y == 0 ? 1 : 0); }),
         0.02f},
        {"a size that is not a whole number of cells", Make(37, 23, [](int x, int) { return uint8_t(x < 3 ? 200 : 0); }),
         0.35f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Picture& p = c.picture;
        std::vector<UiRect> parts = VisibleParts(p.width, p.height, p.rgba.data());
        ASSERT_FALSE(parts.empty());
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) {
                if (p.Alpha(x, y) == 0) continue;
                // A sample taken in a neighbouring texel can still blend in this one, so the eight
                // texels around it must be covered too.
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        int tx = x + dx, ty = y + dy;
                        if (tx < 0 || ty < 0 || tx >= p.width || ty >= p.height) continue;
                        ASSERT_TRUE(Covered(parts, p, tx, ty)) << "texel " << tx << "," << ty << " next to a visible one";
                    }
            }
        for (size_t i = 0; i < parts.size(); ++i) {
            const UiRect& a = parts[i];
            EXPECT_GE(a.x, 0);
            EXPECT_GE(a.y, 0);
            EXPECT_LE(a.x + a.width, 1 + 1e-6f);
            EXPECT_LE(a.y + a.height, 1 + 1e-6f);
            for (size_t j = i + 1; j < parts.size(); ++j) {
                const UiRect& b = parts[j];
                // Two rectangles are apart when one lies wholly to one side of the other. Shared
                // edges are allowed, with a little slack for rounding.
                bool apart = a.x + a.width <= b.x + 1e-6f || b.x + b.width <= a.x + 1e-6f ||
                             a.y + a.height <= b.y + 1e-6f || b.y + b.height <= a.y + 1e-6f;
                EXPECT_TRUE(apart) << "parts " << i << " and " << j << " overlap: drawn twice";
            }
        }
        EXPECT_LT(Area(parts), c.mostArea);
    }
}

TEST(VisiblePartsTest, AnOpaquePictureIsOnePartAndAClearOneHasNone) {
    Picture opaque = Make(50, 30, [](int, int) { return uint8_t(255); });
    std::vector<UiRect> parts = VisibleParts(opaque.width, opaque.height, opaque.rgba.data());
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0], (UiRect{0, 0, 1, 1}));
    Picture clear = Make(50, 30, [](int, int) { return uint8_t(0); });
    EXPECT_TRUE(VisibleParts(clear.width, clear.height, clear.rgba.data()).empty());
    // With no size the null pointer has to be left unread.
    EXPECT_TRUE(VisibleParts(0, 0, nullptr).empty());
}

TEST(VisiblePartsTest, PlainPartsHoldOnlyTheirColourAndWithTheSampledOnesCoverWhatShows) {
    const int n = 128;
    // A white disc with a soft rim and a red spot off its middle: the spot is plain too, in
    // another colour, so it is sampled.
    Picture p = Make(n, n, [&](int x, int y) {
        float r = std::hypot(x + 0.5f - n * 0.5f, y + 0.5f - n * 0.5f);
        // The rim is one texel wide: alpha is 255 up to radius 62, about 127 at 62.5 and 0 from 63
        // on.
        return static_cast<uint8_t>(std::clamp((n * 0.5f - 1 - r) * 255.0f, 0.0f, 255.0f));
    });
    // Clears the green byte of 16 x 20 texels that lie well inside the disc, leaving them opaque
    // but no longer white.
    for (int y = 20; y < 40; ++y)
        for (int x = 56; x < 72; ++x) p.rgba[(static_cast<size_t>(y) * n + x) * 4 + 1] = 0;
    const SplitImageParts split = SplitParts(n, n, p.rgba.data());
    // A split has one plain colour, and white far outnumbers the 320 texels of the spot.
    EXPECT_EQ(split.color.r, 255);
    EXPECT_EQ(split.color.g, 255);
    EXPECT_EQ(split.color.a, 255);
    EXPECT_GT(Area(split.plain), 0.4f) << "most of the disc is plain white";
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const bool plain = Covered(split.plain, p, x, y), sampled = Covered(split.sampled, p, x, y);
            // A texel in both lists would be drawn twice.
            ASSERT_FALSE(plain && sampled) << x << "," << y;
            if (p.Alpha(x, y) != 0) {
                ASSERT_TRUE(plain || sampled) << "a texel that shows is left out at " << x << "," << y;
            }
            // Filtering inside a plain part reaches one texel beyond it: all of that is the colour.
            if (!plain) continue;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    // At the picture's border the edge texel stands in for the one beyond it.
                    const int sx = std::clamp(x + dx, 0, n - 1), sy = std::clamp(y + dy, 0, n - 1);
                    const uint8_t* t = &p.rgba[(static_cast<size_t>(sy) * n + sx) * 4];
                    ASSERT_TRUE(t[0] == 255 && t[1] == 255 && t[2] == 255 && t[3] == 255)
                        << "a plain part at " << x << "," << y << " reaches another colour";
                }
        }
    // Splitting only sorts area into two lists: the sum must match what VisibleParts gives for the
    // same picture.
    EXPECT_NEAR(Area(split.plain) + Area(split.sampled), Area(VisibleParts(n, n, p.rgba.data())), 1e-4f);
    EXPECT_TRUE(SplitParts(0, 0, nullptr).plain.empty());
}
