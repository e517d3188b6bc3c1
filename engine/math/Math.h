#pragma once
// The game's frame: y up, battles in the x-z plane, an object's forward is local +z and its right
// local +x (left-handed: seen from above with +z ahead, +x is to the right). Rotations are unit
// quaternions; a positive angle about +y turns +z toward +x.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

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
Quaternion LookRotation(Vector3 forward, Vector3 up = Up());
// Rotation of `degrees` about `axis`.
Quaternion AngleAxis(float degrees, Vector3 axis);
// Euler angles in degrees, applied z, then x, then y.
Quaternion Euler(Vector3 degrees);
Vector3 ToEuler(Quaternion q);
// Angle in degrees between two rotations.
float Angle(Quaternion a, Quaternion b);
// Spherical interpolation from `from` toward `to` by at most `maxDegrees`.
Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);
Quaternion Slerp(Quaternion a, Quaternion b, float t);

// Angle in degrees between two vectors (0 when either is zero).
float Angle(Vector3 a, Vector3 b);
// Turns `current` toward `target` by at most `maxRadians`, keeping the length of `current`.
// A zero target leaves `current` unchanged.
Vector3 RotateTowards(Vector3 current, Vector3 target, float maxRadians);
// Moves `current` toward `target` along a straight line by at most `maxDistance`.
Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistance);
// Unit vector, or zero when the length is at most Epsilon.
Vector3 Normalized(Vector3 v);
Vector2 Normalized(Vector2 v);

inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
inline float PingPong(float t, float length) {
    t = Repeat(t, length * 2);
    return length - std::abs(t - length);
}

} // namespace math
} // namespace engine
