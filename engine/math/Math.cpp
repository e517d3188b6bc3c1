#include "engine/math/Math.h"

#include <algorithm>
#include <cmath>

namespace engine::math {

Quaternion Euler(Vector3 d) {
    return AngleAxis(d.y, Up()) * AngleAxis(d.x, Right()) * AngleAxis(d.z, Forward());
}

Vector3 ToEuler(Quaternion q) {
    // Inverse of Euler(): q = Ry * Rx * Rz.
    glm::mat3 m = glm::mat3_cast(q);
    float sx = -m[2][1];
    sx = Clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    auto wrap = [](float deg) { return deg < 0 ? deg + 360.0f : deg; };
    return {wrap(x * Rad2Deg), wrap(y * Rad2Deg), wrap(z * Rad2Deg)};
}

float Angle(Vector3 a, Vector3 b) {
    float c;
    if (!AngleCosine(a, b, c)) return 0.0f;
    return std::acos(c) * Rad2Deg;
}

// The float arc cosine, scaled to degrees, lies within a few units in its last place of the true
// angle: well inside a hundredth of a degree even at 180. A cosine whose true angle is that much
// short of the limit (or past it) therefore gives the answer Angle() would; only those between
// are left to it. Limits too near 0 or 180 (or not a number) give up that side.
AngleLimit::AngleLimit(float degrees) : m_Degrees(degrees), m_Inside(2.0), m_Outside(-2.0) {
    constexpr double margin = 0.01, toRadians = 3.14159265358979323846 / 180.0;
    const double d = degrees;
    if (d - margin > 0 && d - margin < 180) m_Inside = std::cos((d - margin) * toRadians);
    if (d + margin > 0 && d + margin < 180) m_Outside = std::cos((d + margin) * toRadians);
}

Vector2 Normalized(Vector2 v) {
    float len = glm::length(v);
    return len > Epsilon ? v / len : Vector2(0);
}

} // namespace engine::math
