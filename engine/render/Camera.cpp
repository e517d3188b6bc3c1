/*
 * Picks the active camera and converts from world to viewport and screen space. Both the
 * projection and the point conversions take their aspect from the shared ScreenSize, scaled by the
 * camera's own rect, so the size must be current before they are used.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/assets/Reflect.h"
#include "engine/scene/GameObject.h"

namespace engine {

Vector2& Camera::ScreenSize() {
    static Vector2 size{1080, 1920};
    return size;
}

Camera* Camera::Main() {
    if (!Engine::HasCurrent()) return nullptr;
    // The first enabled main camera, else the first enabled one, in hierarchy order.
    const Scene& scene = Engine::Current().scene();
    if (Camera* main = scene.FindFirst<Camera>([](const Camera& c) { return c.enabled() && c.isMain; })) return main;
    return scene.FindFirst<Camera>([](const Camera& c) { return c.enabled(); });
}

float Camera::Aspect() const {
    Vector2 s = ScreenSize();
    // rect holds x, y, width and height as fractions of the screen.
    float w = s.x * rect.z, h = s.y * rect.w;
    return h > 0 ? w / h : 1.0f;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector3 p = glm::inverse(transform().rotation()) * (world - transform().position());
    float t = std::tan(fieldOfView * 0.5f * math::Deg2Rad);
    float z = p.z;
    // Keeps the divisor away from zero for points level with the camera while preserving the sign.
    if (std::abs(z) < 1e-6f) z = z < 0 ? -1e-6f : 1e-6f;
    float x = p.x / (z * t * Aspect());
    float y = p.y / (z * t);
    // Maps -1..1 to 0..1 and returns the unclamped depth, so a point behind has a negative z. With
    // a 90 degree field of view, a point 5 up and 10 ahead lands at y = 0.75.
    return {(x + 1) * 0.5f, (y + 1) * 0.5f, p.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 v = WorldToViewportPoint(world);
    Vector2 s = ScreenSize();
    return {(rect.x + v.x * rect.z) * s.x, (rect.y + v.y * rect.w) * s.y, v.z};
}

Matrix4 Camera::ViewMatrix() const {
    // Scale is left out, so a scaled object does not distort the view.
    Matrix4 world = glm::translate(Matrix4(1), transform().position()) * glm::mat4_cast(transform().rotation());
    return glm::inverse(world);
}

Matrix4 Camera::ProjectionMatrix() const {
    // Left-handed view space (+z ahead) into OpenGL clip space (-1..1 depth).
    float t = std::tan(fieldOfView * 0.5f * math::Deg2Rad);
    float n = nearClipPlane, f = farClipPlane, a = Aspect();
    Matrix4 m(0.0f);
    m[0][0] = 1.0f / (a * t);
    m[1][1] = 1.0f / t;
    // After division by z, depth n maps to -1 and depth f to 1.
    m[2][2] = (f + n) / (f - n);
    m[2][3] = 1.0f;
    m[3][2] = -2.0f * f * n / (f - n);
    return m;
}

void Camera::Reflect(Reflector& r) {
    r.Field("fieldOfView", fieldOfView);
    r.Field("nearClipPlane", nearClipPlane);
    r.Field("farClipPlane", farClipPlane);
    // The copies are written back after the calls, so a value changed by Field reaches rect.
    Vector2 xy(rect.x, rect.y);
    Vector2 wh(rect.z, rect.w);
    r.Field("rectPosition", xy);
    r.Field("rectSize", wh);
    rect = {xy.x, xy.y, wh.x, wh.y};
    r.Field("depth", depth);
    int mask = static_cast<int>(cullingMask);
    r.Field("cullingMask", mask);
    cullingMask = static_cast<unsigned>(mask);
    r.Field("clearFlags", clearFlags);
    r.Field("backgroundColor", backgroundColor);
    r.Field("depthTextureMode", depthTextureMode);
    r.Field("isMain", isMain);
    r.Field("fog", fog);
}

} // namespace engine
