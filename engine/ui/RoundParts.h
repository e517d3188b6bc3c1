#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/UiDrawList.h"

namespace engine {

// A round image (a disc, a ring) as bands around its centre, each the space between two polygons
// whose corners lie on the same RoundSides rays from the centre. Points are fractions of the image
// from its centre (x right, y up). Together the bands hold every texel with any opacity and the
// texels around it that filtering reaches; a `plain` band holds only texels of the one colour
// given, so it can be drawn as that colour without sampling. Drawn by its bands, a ring leaves its
// clear middle and corners undrawn, and a sweep around the centre (a radial fill) covers only the
// ring, not the whole square.
constexpr int RoundSides = 32;

// Distances of a polygon's corners from the centre, corner k on the ray RoundRay(k).
using RoundContour = std::array<float, RoundSides>;

struct RoundBand {
    RoundContour inner{}, outer{}; // an inner of zeros is the centre itself
    bool plain = false;
};

struct RoundParts {
    std::vector<RoundBand> bands; // none: the image is not round, or its corners are not clear
    float sampledArea = 0, plainArea = 0; // of the bands, as fractions of the image's area
};

// The direction of corner k from the centre: half a step off the axes, so that the sides facing
// the image's edges are parallel to them.
Vector2 RoundRay(int k);

// The bands of an RGBA image (rows from the top); `plain` is the colour a plain band may hold.
RoundParts FindRoundParts(int width, int height, const uint8_t* rgba, UiColor plain);

// Corner k of a contour.
Vector2 RoundCorner(const RoundContour& contour, int k);
// The point of a contour seen from the centre at `angle` (radians, counter-clockwise from +x), on
// the side between the two corners around it.
Vector2 RoundContourPoint(const RoundContour& contour, float angle);

} // namespace engine
