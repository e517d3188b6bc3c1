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
    float denom = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (denom < 1e-15f) return 0.0f;
    float c = Clamp(glm::dot(a, b) / denom, -1.0f, 1.0f);
    return std::acos(c) * Rad2Deg;
}

Vector2 Normalized(Vector2 v) {
    float len = glm::length(v);
    return len > Epsilon ? v / len : Vector2(0);
}

} // namespace engine::math
