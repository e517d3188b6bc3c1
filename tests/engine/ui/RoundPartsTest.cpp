/*
 * Paints small pictures in memory, passes them to FindRoundParts and measures the bands it returns
 * against the texels themselves. A case's colour function goes through Make into a Picture;
 * ExpectBandsHold then walks a fine grid over that picture and asks BandAt, which relies on
 * InsideContour, where each point falls. Texel rows count from the top while band points are
 * fractions from the centre with y up, so the flip between the two matters throughout. The last
 * test leaves pictures aside and checks the contour geometry that InsideContour depends on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "engine/ui/RoundParts.h"

using namespace engine;

namespace {

// Four bytes a texel, row after row from the top. In a 64-wide picture texel (32, 7) starts at
// byte (7 * 64 + 32) * 4 = 1920. At does no bounds check, so callers clamp first.
struct Picture {
    int width, height;
    std::vector<uint8_t> rgba;
    const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

// Each texel's colour from its centre's distance to the picture's centre (in texels) and its place.
Picture Make(int w, int h, const std::function<UiColor(float, int, int)>& color) {
    Picture p{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Measured between centres, so an even-sized picture has no texel at distance 0: in 64
            // x 64 the nearest, such as (32, 32), is at about 0.71.
            const UiColor c = color(std::hypot(x + 0.5f - w * 0.5f, y + 0.5f - h * 0.5f), x, y);
            uint8_t* t = &p.rgba[(static_cast<size_t>(y) * w + x) * 4];
            t[0] = c.r, t[1] = c.g, t[2] = c.b, t[3] = c.a;
        }
    return p;
}

// Clear is white too and differs from White in alpha alone, so a comparison with the plain colour
// has to include alpha.
const UiColor White(255, 255, 255, 255), Clear(255, 255, 255, 0);

// Alpha from a signed distance (negative inside), antialiased over a texel.
UiColor Edge(float d) { return UiColor(255, 255, 255, static_cast<uint8_t>(std::clamp(0.5f - d, 0.0f, 1.0f) * 255 + 0.5f)); }

// Compares the point's distance from the centre with that of the contour in the same direction. A
// point exactly on the contour counts as inside.
bool InsideContour(const RoundContour& c, Vector2 p) {
    const float r = std::hypot(p.x, p.y);
    // The centre has no direction to look along, so it is inside as soon as one corner stands away
    // from it. A contour of zeros therefore does not contain the centre, and a band with such an
    // inner contour keeps its middle.
    if (r == 0) return std::any_of(c.begin(), c.end(), [](float d) { return d > 0; });
    const Vector2 edge = RoundContourPoint(c, std::atan2(p.y, p.x));
    return r <= std::hypot(edge.x, edge.y);
}

// The band a point (fractions of the picture from its centre, y up) falls in, or none.
const RoundBand* BandAt(const RoundParts& parts, Vector2 p) {
    // The outer edge belongs to a band and the inner edge does not, so two bands that share a
    // contour never both claim a point on it. The result points into parts.bands and must not
    // outlive it.
    for (const RoundBand& b : parts.bands)
        if (InsideContour(b.outer, p) && !InsideContour(b.inner, p)) return &b;
    return nullptr;
}

// Every point a filtered sample reaches a texel that shows from lies in a band, and a point in a
// plain band reaches only texels of the plain colour. Checked on a grid finer than the texels.
void ExpectBandsHold(const Picture& pic, const RoundParts& parts, UiColor plain) {
    // The width sets the step count on both axes: a 96 x 48 picture gets 288 steps, which is 3 a
    // texel across and 6 down.
    const int steps = pic.width * 3;
    int missed = 0, wrongPlain = 0;
    for (int j = 0; j < steps; ++j)
        for (int i = 0; i < steps; ++i) {
            const float fx = (i + 0.5f) / steps, fy = (j + 0.5f) / steps; // y from the top
            // The texels bilinear filtering blends at this point.
            const float tx = fx * pic.width - 0.5f, ty = fy * pic.height - 0.5f;
            // Floor, not a bare cast, because the first half texel is negative: at width 64 and i
            // = 0, tx is about -0.33 and must give -1, where a cast would give 0 and blend the
            // wrong pair.
            const int x0 = static_cast<int>(std::floor(tx)), y0 = static_cast<int>(std::floor(ty));
            bool shows = false, allPlain = true;
            for (int y = y0; y <= y0 + 1; ++y)
                for (int x = x0; x <= x0 + 1; ++x) {
                    // Beyond the border the edge texel repeats, as in clamped sampling.
                    const uint8_t* t = pic.At(std::clamp(x, 0, pic.width - 1), std::clamp(y, 0, pic.height - 1));
                    shows = shows || t[3] != 0;
                    allPlain = allPlain && t[0] == plain.r && t[1] == plain.g && t[2] == plain.b && t[3] == plain.a;
                }
            const RoundBand* band = BandAt(parts, {fx - 0.5f, 0.5f - fy});
            // Counted instead of asserted, so a bad picture gives one total and not thousands of
            // messages. Bands that cover too much pass here; the area limit in the test catches
            // those.
            missed += shows && !band;
            wrongPlain += band && band->plain && !allPlain;
        }
    EXPECT_EQ(missed, 0) << "points that show outside every band";
    EXPECT_EQ(wrongPlain, 0) << "points in a plain band that sample another colour";
}

} // namespace

TEST(RoundPartsTest, RoundImagesAreCoveredByTheirBandsAndLeaveTheirClearPartsOut) {
    struct Case {
        const char* what;
        Picture picture;
        bool hole;      // the centre is left undrawn
        bool plainBand; // some of it is drawn plain
        float most;     // of the image's area the bands cover, sampled and plain
    };
    // The limits leave room above the true shapes: the disc of radius 30 fills about 0.69 of its
    // 64 x 64 picture against 0.80, the ring from 20 to 30 about 0.38 against 0.60.
    const Case cases[] = {
        {"a disc with a soft edge", Make(64, 64, [](float r, int, int) { return Edge(r - 30); }), false, true, 0.80f},
        {"a ring", Make(64, 64, [](float r, int, int) { return Edge(std::abs(r - 25) - 5); }), true, true, 0.60f},
        {"a thin ring on a wide image", Make(96, 48, [](float r, int, int) { return Edge(std::abs(r - 20) - 2); }), true,
         false, 0.75f},
        {"a ring with a coloured dot in its plain middle",
         Make(64, 64,
              [](float r, int x, int y) {
                  // This texel is about 24.5 from the centre, well within the ring's 14 to 30, so
                  // one odd texel has to keep its surroundings out of the plain bands.
                  if (x == 32 && y == 7) return UiColor(255, 0, 0, 255);
                  return Edge(std::abs(r - 22) - 8);
              }),
         true, true, 0.7f},
        {"a ring of graded colour, no plain part",
         Make(64, 64,
              [](float r, int x, int) {
                  // Green runs from 0 to 252 over the 64 columns and never reaches 255, so no
                  // texel equals White.
                  UiColor c = Edge(std::abs(r - 25) - 5);
                  c.g = static_cast<uint8_t>(x * 4);
                  return c;
              }),
         true, false, 0.60f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RoundParts parts = FindRoundParts(c.picture.width, c.picture.height, c.picture.rgba.data(), White);
        ASSERT_FALSE(parts.bands.empty());
        ExpectBandsHold(c.picture, parts, White);
        EXPECT_EQ(BandAt(parts, {0, 0}) == nullptr, c.hole) << "the centre";
        EXPECT_EQ(parts.plainArea > 0, c.plainBand);
        // A single band over the whole image would pass the coverage check, so the total area is
        // bounded as well.
        EXPECT_LE(parts.sampledArea + parts.plainArea, c.most);
        EXPECT_EQ(BandAt(parts, {-0.49f, 0.49f}), nullptr) << "the corners are left out";
        for (const RoundBand& b : parts.bands)
            for (int k = 0; k < RoundSides; ++k) {
                const Vector2 p = RoundCorner(b.outer, k);
                EXPECT_LE(std::max(std::abs(p.x), std::abs(p.y)), 0.5f + 1e-6f) << "corner " << k << " leaves the image";
            }
    }
}

TEST(RoundPartsTest, ImagesThatAreNotRoundAroundTheirCentreHaveNoBands) {
    struct Case {
        const char* what;
        Picture picture;
    };
    // The third disc has radius 20 in a picture whose half-width is 16 and whose corners are about
    // 22.6 away: the sides cut it although the corners stay clear.
    const Case cases[] = {
        {"clear", Make(32, 32, [](float, int, int) { return Clear; })},
        {"opaque to its corners", Make(32, 32, [](float, int, int) { return White; })},
        {"a disc reaching past the corners' clear", Make(32, 32, [](float r, int, int) { return Edge(r - 20); })},
        {"a dot away from the centre",
         Make(32, 32, [](float, int x, int y) { return std::hypot(x - 6.0f, y - 6.0f) < 4 ? White : Clear; })},
        {"empty", Picture{0, 0, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(FindRoundParts(c.picture.width, c.picture.height, c.picture.rgba.data(), White).bands.empty());
    }
}

TEST(RoundPartsTest, APointBetweenCornersLiesOnTheSideJoiningThem) {
    RoundContour c;
    // Uneven distances of 0.30, 0.31 and 0.32 in turn tilt neighbouring sides differently, so a
    // point taken from the wrong side shows.
    for (int k = 0; k < RoundSides; ++k) c[k] = 0.3f + 0.01f * static_cast<float>(k % 3);
    for (int k = 0; k < RoundSides; ++k) {
        // For the last side k + 1 equals RoundSides, which relies on RoundCorner wrapping round.
        const Vector2 a = RoundCorner(c, k), b = RoundCorner(c, k + 1);
        const Vector2 ray = RoundRay(k);
        const float from = std::atan2(ray.y, ray.x), step = 2 * math::Pi / RoundSides;
        for (float t : {0.0f, 0.3f, 0.97f}) {
            const Vector2 p = RoundContourPoint(c, from + t * step);
            // The cross product of the side and the vector from its first corner is zero when the
            // point is on their line.
            EXPECT_NEAR((b - a).x * (p - a).y - (b - a).y * (p - a).x, 0, 1e-6f) << "on the side, corner " << k;
            // The remainder brings the angle into atan2's range: 3.5 becomes about -2.78.
            EXPECT_NEAR(std::atan2(p.y, p.x), std::remainder(from + t * step, 2 * math::Pi), 1e-4f) << "on its ray";
        }
    }
    EXPECT_EQ(RoundCorner(c, -1), RoundCorner(c, RoundSides - 1)) << "corners count round";
}
