#include "engine/ui/RoundParts.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

constexpr float Step = 2 * math::Pi / RoundSides;

const std::array<Vector2, RoundSides>& Rays() {
    static const std::array<Vector2, RoundSides> rays = [] {
        std::array<Vector2, RoundSides> r;
        for (int k = 0; k < RoundSides; ++k) {
            const float a = (static_cast<float>(k) + 0.5f) * Step;
            r[k] = {std::cos(a), std::sin(a)};
        }
        return r;
    }();
    return rays;
}

float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

RoundContour Uniform(float radius) {
    RoundContour c;
    c.fill(radius);
    return c;
}

float Area(const RoundContour& c) {
    float a = 0;
    for (int k = 0; k < RoundSides; ++k) a += c[k] * c[(k + 1) % RoundSides];
    return 0.5f * a * std::sin(Step);
}

// What a sample inside texel (x, y) can blend: samples within a texel and a half of its centre
// (a little more than bilinear filtering reaches), within the image, as fractions of the image
// from its centre (y up).
struct Box {
    float x0, y0, x1, y1;
    float Nearest() const { // distance of its nearest point from the centre
        const float x = std::clamp(0.0f, x0, x1), y = std::clamp(0.0f, y0, y1);
        return std::hypot(x, y);
    }
    float Farthest() const { return std::hypot(std::max(-x0, x1), std::max(-y0, y1)); }
    std::array<Vector2, 4> Corners() const { return {Vector2{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }
};

Box Reach(int width, int height, int x, int y) {
    constexpr float Margin = 0.75f;
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    return {std::max(0.0f, fx - Margin) / w - 0.5f, 0.5f - std::min(h, fy + 1 + Margin) / h,
            std::min(w, fx + 1 + Margin) / w - 0.5f, 0.5f - std::max(0.0f, fy - Margin) / h};
}

// The convex hull of the points, counter-clockwise.
std::vector<Vector2> Hull(std::vector<Vector2> p) {
    std::sort(p.begin(), p.end(), [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    p.erase(std::unique(p.begin(), p.end()), p.end());
    if (p.size() < 3) return p;
    std::vector<Vector2> h(2 * p.size());
    size_t n = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        while (n >= 2 && Cross(h[n - 1] - h[n - 2], p[i] - h[n - 2]) <= 0) --n;
        h[n++] = p[i];
    }
    for (size_t i = p.size() - 1, lower = n + 1; i-- > 0;) {
        while (n >= lower && Cross(h[n - 1] - h[n - 2], p[i] - h[n - 2]) <= 0) --n;
        h[n++] = p[i];
    }
    h.resize(n - 1);
    return h;
}

// A point between rays k and k + 1 as a * ray(k) + b * ray(k + 1); it is inside the polygon's
// corner triangle there when a / radius(k) + b / radius(k + 1) <= 1.
struct InSector {
    int k;
    float a, b;
};

InSector Split(Vector2 p) {
    float angle = std::atan2(p.y, p.x);
    int k = static_cast<int>(std::floor(angle / Step - 0.5f));
    k = ((k % RoundSides) + RoundSides) % RoundSides;
    const Vector2 u = Rays()[k], v = Rays()[(k + 1) % RoundSides];
    const float d = Cross(u, v);
    return {k, std::max(0.0f, Cross(p, v) / d), std::max(0.0f, Cross(u, p) / d)};
}

} // namespace

Vector2 RoundRay(int k) { return Rays()[((k % RoundSides) + RoundSides) % RoundSides]; }

Vector2 RoundCorner(const RoundContour& contour, int k) {
    k = ((k % RoundSides) + RoundSides) % RoundSides;
    return contour[k] * Rays()[k];
}

Vector2 RoundContourPoint(const RoundContour& contour, float angle) {
    const int k = static_cast<int>(std::floor(angle / Step - 0.5f));
    const Vector2 a = RoundCorner(contour, k), b = RoundCorner(contour, k + 1);
    const Vector2 d{std::cos(angle), std::sin(angle)}, side = b - a;
    const float across = Cross(d, side);
    if (std::abs(across) < 1e-12f) return a; // the centre itself
    return d * (Cross(a, side) / across);
}

RoundParts FindRoundParts(int width, int height, const uint8_t* rgba, UiColor plain) {
    RoundParts parts;
    if (width <= 0 || height <= 0) return parts;
    // Each row's first and last texel that shows: the polygon around them holds the rest.
    std::vector<Vector2> rims;
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = rgba + static_cast<size_t>(y) * width * 4;
        int first = 0, last = width - 1;
        while (first < width && row[first * 4 + 3] == 0) ++first;
        if (first == width) continue;
        while (row[last * 4 + 3] == 0) --last;
        for (int x : {first, last})
            for (Vector2 p : Reach(width, height, x, y).Corners()) rims.push_back(p);
    }
    const std::vector<Vector2> hull = Hull(std::move(rims));
    if (hull.size() < 3) return parts;
    // Where each ray leaves the hull; the centre must be inside it.
    std::array<float, RoundSides> exit{};
    for (size_t i = 0; i < hull.size(); ++i) {
        const Vector2 a = hull[i], side = hull[(i + 1) % hull.size()] - a;
        if (Cross(side, -a) <= 0) return parts;
        for (int k = 0; k < RoundSides; ++k) {
            const float across = Cross(Rays()[k], side);
            if (across <= 0) continue;
            const float t = Cross(a, side) / across, s = Cross(a, Rays()[k]) / across;
            if (s >= -1e-6f && s <= 1 + 1e-6f) exit[k] = std::max(exit[k], t);
        }
    }
    // The polygon starts as large as the image allows (its corners on the image's edge) and must
    // already hold the hull there: a shape that fills the image's corners is not round.
    RoundContour outer;
    for (int k = 0; k < RoundSides; ++k) outer[k] = 0.5f / std::max(std::abs(Rays()[k].x), std::abs(Rays()[k].y));
    std::vector<InSector> corners;
    for (Vector2 p : hull) {
        const InSector c = Split(p);
        if (c.a / outer[c.k] + c.b / outer[(c.k + 1) % RoundSides] > 1 + 1e-6f) return parts;
        corners.push_back(c);
    }

    // Distances from the centre are marked in bins where a texel that is not the plain colour can
    // show (one bin more on each side): a run of unmarked bins is a ring of the plain colour alone.
    constexpr int Bins = 2048;
    constexpr float PerUnit = Bins / 0.75f; // the image's corners are 0.71 from its centre
    std::vector<int> marks(Bins + 1, 0);
    const bool plainShows = plain.a != 0;
    float hole = std::numeric_limits<float>::max(); // the radius of the clear middle
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint8_t* t = rgba + (static_cast<size_t>(y) * width + x) * 4;
            const bool isPlain = plainShows && t[0] == plain.r && t[1] == plain.g && t[2] == plain.b && t[3] == plain.a;
            const Box box = Reach(width, height, x, y);
            if (!isPlain) {
                const int lo = std::max(0, static_cast<int>(box.Nearest() * PerUnit) - 1);
                const int hi = std::min(Bins, static_cast<int>(std::ceil(box.Farthest() * PerUnit)) + 1);
                ++marks[lo], --marks[hi];
            }
            if (t[3] != 0) hole = std::min(hole, box.Nearest());
        }
    const float cosHalf = std::cos(0.5f * Step);

    // The widest ring of plain colour, inside the image's inner circle.
    float bestA = 0, bestB = 0, bestArea = 0;
    const int limit = static_cast<int>(0.5f * PerUnit);
    for (int i = 0, level = 0, start = -1; i <= limit; ++i) {
        level += marks[i];
        const bool open = level == 0 && i < limit;
        if (open && start < 0) start = i;
        if (!open && start >= 0) {
            const float a = static_cast<float>(start) / PerUnit, b = static_cast<float>(i) / PerUnit;
            const float area = b * b - (a / cosHalf) * (a / cosHalf);
            if (area > bestArea) bestA = a, bestB = b, bestArea = area;
            start = -1;
        }
    }
    // Each corner of the polygon moved in as far as the hull's corners on either side allow.
    const float least = bestArea > 0 ? bestB : hole;
    for (int pass = 0; pass < 6; ++pass)
        for (int k = 0; k < RoundSides; ++k) {
            const int before = (k + RoundSides - 1) % RoundSides, after = (k + 1) % RoundSides;
            float r = std::max(exit[k], least);
            for (const InSector& c : corners) {
                if (c.k == k && c.a > 0 && c.b < outer[after]) r = std::max(r, c.a / (1 - c.b / outer[after]));
                if (c.k == before && c.b > 0 && c.a < outer[before]) r = std::max(r, c.b / (1 - c.a / outer[before]));
            }
            outer[k] = std::min(outer[k], r * (1 + 1e-5f));
        }
    const RoundContour centre = Uniform(hole);
    auto add = [&](const RoundContour& in, const RoundContour& out, bool isPlain) {
        const float area = Area(out) - Area(in);
        if (area <= 0) return;
        parts.bands.push_back({in, out, isPlain});
        (isPlain ? parts.plainArea : parts.sampledArea) += area;
    };
    if (bestArea > 0) {
        // The band's outer polygon has its corners on the ring's outer circle, so lies inside it; its
        // inner one has its sides on the ring's inner circle, so holds all within it. The clear
        // middle's polygon has its corners on the circle the texels that show leave clear.
        const RoundContour plainIn = Uniform(bestA / cosHalf), plainOut = Uniform(bestB);
        add(centre, plainIn, false);
        add(plainIn, plainOut, true);
        add(plainOut, outer, false);
    } else {
        add(centre, outer, false);
    }
    return parts;
}

} // namespace engine
