/*
 * Reads a light's direction off its object's transform, lists its settings for reflection, and
 * searches the current scene afresh on each Main call, giving none without a current engine.
 */
#include "engine/render/Light.h"

#include "engine/Engine.h"
#include "engine/assets/Reflect.h"
#include "engine/scene/GameObject.h"

namespace engine {

Vector3 Light::direction() const { return transform().forward(); }

Light* Light::Main() {
    if (!Engine::HasCurrent()) return nullptr;
    return Engine::Current().scene().FindObjectOfType<Light>();
}

void Light::Reflect(Reflector& r) {
    r.Field("color", color);
    r.Field("intensity", intensity);
    r.Field("ambientColor", ambientColor);
}

} // namespace engine
