#include "engine/render/CameraRig.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/assets/Reflect.h"

namespace engine {
namespace {
Vector3 FlatHeading(const Transform& t, Vector3 fallback) {
    Vector3 f = t.forward();
    f.y = 0;
    Vector3 n = math::Normalized(f);
    return glm::length(n) > 0 ? n : fallback;
}
} // namespace

void CameraRig::Follow(Transform* t) {
    target = Ref<Transform>(t);
    if (!t) return;
    m_Heading = FlatHeading(*t, m_Heading);
    Place();
}

void CameraRig::ManualUpdate() { ManualUpdate(Engine::Current().clock().fixedDeltaTime); }

void CameraRig::ManualUpdate(float dt) {
    if (!target) return;
    Vector3 h = FlatHeading(*target, m_Heading);
    float k = smoothTime > 0 ? 1.0f - std::exp(-dt / smoothTime) : 1.0f;
    Vector3 blended = math::Normalized(m_Heading + (h - m_Heading) * k);
    if (glm::length(blended) > 0) m_Heading = blended;
    Place();
}

void CameraRig::Place() {
    Vector3 view = followHeading ? m_Heading : math::Forward();
    m_Aim = target->position() + m_Heading * lookAhead + view * aimOffset;
    Vector3 eye = m_Aim - view * distance + math::Up() * height;
    transform().SetPosition(eye);
    transform().SetRotation(math::LookRotation(m_Aim - eye, math::Up()));
}

void CameraRig::Reflect(Reflector& r) {
    r.Field("target", target);
    r.Field("height", height);
    r.Field("distance", distance);
    r.Field("lookAhead", lookAhead);
    r.Field("aimOffset", aimOffset);
    r.Field("smoothTime", smoothTime);
    r.Field("followHeading", followHeading);
}

} // namespace engine
