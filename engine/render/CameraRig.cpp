#include "engine/render/CameraRig.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/assets/Reflect.h"
#include "engine/render/Camera.h"

namespace engine {
namespace {
Vector3 FlatHeading(const Transform& t, Vector3 fallback) {
    Vector3 f = t.forward();
    f.y = 0;
    Vector3 n = math::Normalized(f);
    return glm::length(n) > 0 ? n : fallback;
}

// Unfolding of the heading on the screen when the view faces `view`: x across, y up the screen.
Vector2 OnScreen(Vector3 heading, Vector3 view) {
    Vector3 right = glm::cross(math::Up(), view); // left-handed frame: up × forward is right
    return {glm::dot(heading, right), glm::dot(heading, view)};
}
} // namespace

void CameraRig::Follow(Transform* t) {
    target = Ref<Transform>(t);
    if (!t) return;
    m_Heading = FlatHeading(*t, m_Heading);
    Vector3 view = followHeading ? m_Heading : math::Forward();
    Vector2 h = OnScreen(m_Heading, view);
    m_Offset = -h * lookAhead;
    m_Shake = 0;
    Place();
}

void CameraRig::ManualUpdate() { ManualUpdate(Engine::Current().clock().fixedDeltaTime); }

void CameraRig::ManualUpdate(float dt) {
    if (!target) return;
    m_Heading = FlatHeading(*target, m_Heading);
    Vector3 view = followHeading ? m_Heading : math::Forward();
    // The offset itself is smoothed, not the heading: a reversal swings the target through the middle.
    Vector2 wanted = -OnScreen(m_Heading, view) * lookAhead;
    float k = smoothTime > 0 ? 1.0f - std::exp(-dt / smoothTime) : 1.0f;
    m_Offset += (wanted - m_Offset) * k;
    m_ShakeClock += dt;
    m_Shake = std::max(0.0f, m_Shake - shakeDecay * dt);
    Place();
}

void CameraRig::Shake(float strength) { m_Shake = std::max(m_Shake, std::clamp(strength, 0.0f, 1.0f)); }

Vector2 CameraRig::targetViewport() const {
    float lo = std::clamp(keepInView, 0.0f, 0.5f);
    Vector2 v = Vector2(0.5f) + m_Offset;
    return {std::clamp(v.x, lo, 1 - lo), std::clamp(v.y, lo, 1 - lo)};
}

void CameraRig::Place() {
    Vector3 view = followHeading ? m_Heading : math::Forward();
    Quaternion rotation = math::LookRotation(view * distance - math::Up() * height, math::Up());
    // The ray through the wanted viewport point must pass through the target, with the eye `height`
    // above it.
    Camera* cam = gameObject().GetComponent<Camera>();
    float tanHalf = std::tan(glm::radians(cam ? cam->fieldOfView : 60.0f) * 0.5f);
    float aspect = cam ? cam->Aspect() : 9.0f / 16.0f;
    Vector2 v = targetViewport();
    Vector3 ray = rotation * Vector3((2 * v.x - 1) * tanHalf * aspect, (2 * v.y - 1) * tanHalf, 1);
    Vector3 at = target->position();
    Vector3 eye = ray.y < -1e-4f ? at - ray * (height / -ray.y) : at - view * distance + math::Up() * height;

    if (m_Shake > 0) {
        // Smooth noise from a few unrelated sines; no random draws, so a shake leaves the game's
        // random sequence alone.
        float t = m_ShakeClock;
        float s = m_Shake * m_Shake;
        Vector3 right = rotation * math::Right();
        Vector3 up = rotation * math::Up();
        float nx = std::sin(t * 41.0f) * 0.6f + std::sin(t * 67.0f + 1.3f) * 0.4f;
        float ny = std::sin(t * 53.0f + 2.1f) * 0.6f + std::sin(t * 29.0f + 0.4f) * 0.4f;
        float nr = std::sin(t * 37.0f + 4.2f);
        eye += (right * nx + up * ny) * (shakeOffset * s);
        rotation = rotation * glm::angleAxis(glm::radians(shakeRoll * s * nr), Vector3(0, 0, 1));
    }
    transform().SetPosition(eye);
    transform().SetRotation(rotation);
}

void CameraRig::Reflect(Reflector& r) {
    r.Field("target", target);
    r.Field("height", height);
    r.Field("distance", distance);
    r.Field("lookAhead", lookAhead);
    r.Field("keepInView", keepInView);
    r.Field("smoothTime", smoothTime);
    r.Field("followHeading", followHeading);
    r.Field("shakeOffset", shakeOffset);
    r.Field("shakeRoll", shakeRoll);
    r.Field("shakeDecay", shakeDecay);
}

} // namespace engine
