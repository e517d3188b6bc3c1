#include "engine/math/Math.h"

#include <algorithm>
#include <cmath>

namespace engine::math {

Quaternion LookRotation(Vector3 forward, Vector3 up) {
    if (glm::length(forward) < Epsilon) return Identity();
    Vector3 z = glm::normalize(forward);
    Vector3 x = glm::cross(up, z);
    if (glm::length(x) < Epsilon) {
        // Looking straight along `up`: pick any perpendicular right axis.
        x = glm::cross(std::abs(z.x) < 0.9f ? Right() : Vector3(0, 0, 1), z);
    }
    x = glm::normalize(x);
    Vector3 y = glm::cross(z, x);
    glm::mat3 m(x, y, z);
    return glm::normalize(glm::quat_cast(m));
}

Quaternion AngleAxis(float degrees, Vector3 axis) {
    if (glm::length(axis) < Epsilon) return Identity();
    return glm::angleAxis(degrees * Deg2Rad, glm::normalize(axis));
}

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

float Angle(Quaternion a, Quaternion b) {
    float d = std::min(std::abs(glm::dot(a, b)), 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Rad2Deg;
}

Quaternion Slerp(Quaternion a, Quaternion b, float t) { return glm::normalize(glm::slerp(a, b, Clamp01(t))); }

Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

float Angle(Vector3 a, Vector3 b) {
    float denom = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (denom < 1e-15f) return 0.0f;
    float c = Clamp(glm::dot(a, b) / denom, -1.0f, 1.0f);
    return std::acos(c) * Rad2Deg;
}

Vector3 RotateTowards(Vector3 current, Vector3 target, float maxRadians) {
    float lenC = glm::length(current);
    float lenT = glm::length(target);
    if (lenC < Epsilon || lenT < Epsilon) return current;
    Vector3 from = current / lenC;
    Vector3 to = target / lenT;
    float cosAngle = Clamp(glm::dot(from, to), -1.0f, 1.0f);
    float angle = std::acos(cosAngle);
    if (angle <= maxRadians || angle < 1e-6f) return to * lenC;
    Vector3 axis = glm::cross(from, to);
    if (glm::length(axis) < 1e-6f) {
        // Opposite directions: turn about any perpendicular, preferring the vertical, so that a level
        // heading turns round level rather than over the top.
        axis = Up() - from * glm::dot(from, Up());
        if (glm::length(axis) < 1e-6f) axis = glm::cross(from, Right());
    }
    axis = glm::normalize(axis);
    Quaternion step = glm::angleAxis(maxRadians, axis);
    return glm::normalize(step * from) * lenC;
}

Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistance) {
    Vector3 d = target - current;
    float len = glm::length(d);
    if (len <= maxDistance || len == 0.0f) return target;
    return current + d / len * maxDistance;
}

Vector3 Normalized(Vector3 v) {
    float len = glm::length(v);
    return len > Epsilon ? v / len : Vector3(0);
}

Vector2 Normalized(Vector2 v) {
    float len = glm::length(v);
    return len > Epsilon ? v / len : Vector2(0);
}

} // namespace engine::math
