#pragma once
// The game's frame: y up, battles in the x-z plane, an object's forward is local +z and its right
// local +x (left-handed: seen from above with +z ahead, +x is to the right). Rotations are unit
// quaternions; a positive angle about +y turns +z toward +x.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

namespace math {

constexpr float Pi = 3.14159265358979f;
constexpr float Deg2Rad = Pi / 180.0f;
constexpr float Rad2Deg = 180.0f / Pi;
constexpr float Epsilon = 1e-5f;

inline Vector3 Forward() { return {0, 0, 1}; }
inline Vector3 Up() { return {0, 1, 0}; }
inline Vector3 Right() { return {1, 0, 0}; }
inline Quaternion Identity() { return Quaternion(1, 0, 0, 0); }

// The rotation whose forward is `forward` and whose up is as close to `up` as possible.
inline Quaternion LookRotation(Vector3 forward, Vector3 up = Up());
// Rotation of `degrees` about `axis`.
inline Quaternion AngleAxis(float degrees, Vector3 axis);
// Euler angles in degrees, applied z, then x, then y.
Quaternion Euler(Vector3 degrees);
Vector3 ToEuler(Quaternion q);
// Angle in degrees between two rotations.
inline float Angle(Quaternion a, Quaternion b);
// Spherical interpolation from `from` toward `to` by at most `maxDegrees`.
inline Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);
inline Quaternion Slerp(Quaternion a, Quaternion b, float t);

// Angle in degrees between two vectors (0 when either is zero).
float Angle(Vector3 a, Vector3 b);
// The cosine Angle() takes the arc cosine of, into `c`; false when either vector is zero.
inline bool AngleCosine(Vector3 a, Vector3 b, float& c);
// Whether Angle(a, b) <= degrees, with the same answer in every case: the arc cosine is only taken
// for the cosines right at the limit, the rest are told by the cosine itself.
class AngleLimit {
public:
    explicit AngleLimit(float degrees);
    float degrees() const { return m_Degrees; }
    bool Admits(Vector3 a, Vector3 b) const {
        float c;
        if (AngleCosine(a, b, c)) {
            if (c >= m_Inside) return true;
            if (c <= m_Outside) return false;
        }
        return Angle(a, b) <= m_Degrees;
    }

private:
    float m_Degrees;
    double m_Inside, m_Outside; // cosines clearly within, clearly beyond the limit
};
// Turns `current` toward `target` by at most `maxRadians`, keeping the length of `current`.
// A zero target leaves `current` unchanged.
inline Vector3 RotateTowards(Vector3 current, Vector3 target, float maxRadians);
// Moves `current` toward `target` along a straight line by at most `maxDistance`.
inline Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistance);
// Unit vector, or zero when the length is at most Epsilon.
inline Vector3 Normalized(Vector3 v);
Vector2 Normalized(Vector2 v);

inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
inline float PingPong(float t, float length) {
    t = Repeat(t, length * 2);
    return length - std::abs(t - length);
}

// The steps of every flight step, defined here so that they are compiled into their callers.

inline bool AngleCosine(Vector3 a, Vector3 b, float& c) {
    float denom = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (denom < 1e-15f) return false;
    c = Clamp(glm::dot(a, b) / denom, -1.0f, 1.0f);
    return true;
}

inline Vector3 Normalized(Vector3 v) {
    float len = glm::length(v);
    return len > Epsilon ? v / len : Vector3(0);
}

inline Quaternion LookRotation(Vector3 forward, Vector3 up) {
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

inline Quaternion AngleAxis(float degrees, Vector3 axis) {
    if (glm::length(axis) < Epsilon) return Identity();
    return glm::angleAxis(degrees * Deg2Rad, glm::normalize(axis));
}

inline float Angle(Quaternion a, Quaternion b) {
    float d = std::min(std::abs(glm::dot(a, b)), 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Rad2Deg;
}

inline Quaternion Slerp(Quaternion a, Quaternion b, float t) { return glm::normalize(glm::slerp(a, b, Clamp01(t))); }

inline Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    // Angle() and Slerp() in one: both take the arc cosine of the same |dot|, worked out once here.
    const float cosTheta = glm::dot(from, to);
    const float d = std::min(std::abs(cosTheta), 1.0f);
    if (d > 1.0f - 1e-6f) return to;
    const float half = std::acos(d);
    const float angle = half * 2.0f * Rad2Deg;
    if (angle == 0.0f) return to;
    const float t = Clamp01(std::min(1.0f, maxDegrees / angle));
    // The interpolation of glm::slerp, operation for operation, on the shorter arc.
    const Quaternion z = cosTheta < 0.0f ? -to : to;
    const float c = cosTheta < 0.0f ? -cosTheta : cosTheta;
    if (!(c == d) || c > 1.0f - glm::epsilon<float>()) return Slerp(from, to, t);
    return glm::normalize((std::sin((1.0f - t) * half) * from + std::sin(t * half) * z) / std::sin(half));
}

inline Vector3 RotateTowards(Vector3 current, Vector3 target, float maxRadians) {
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

inline Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistance) {
    Vector3 d = target - current;
    float len = glm::length(d);
    if (len <= maxDistance || len == 0.0f) return target;
    return current + d / len * maxDistance;
}

} // namespace math
} // namespace engine
