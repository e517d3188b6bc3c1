/*
 * Puts a collider into the current engine's physics world while it is enabled, and lists its
 * authored fields, the shared ones ahead of those of each shape.
 */
#include "engine/physics/Collider.h"

#include "engine/Engine.h"
#include "engine/assets/Reflect.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

int Collider::layer() const { return gameObject().layer; }

void Collider::OnEnable() {
    // With no current engine there is no world to join.
    if (Engine::HasCurrent()) Engine::Current().physics().Add(this);
}

void Collider::OnDisable() {
    if (Engine::HasCurrent()) Engine::Current().physics().Remove(this);
}

void Collider::Reflect(Reflector& r) {
    r.Field("isTrigger", isTrigger);
    r.Field("center", center);
}

void SphereCollider::Reflect(Reflector& r) {
    Collider::Reflect(r);
    r.Field("radius", radius);
}

void BoxCollider::Reflect(Reflector& r) {
    Collider::Reflect(r);
    r.Field("size", size);
}

} // namespace engine
