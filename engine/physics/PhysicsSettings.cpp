/*
 * Copies the authored pairs of layer names into the physics world's ignore matrix on Awake.
 */
#include "engine/physics/PhysicsSettings.h"

#include "engine/Engine.h"
#include "engine/assets/Reflect.h"
#include "engine/scene/Layers.h"

namespace engine {

void PhysicsSettings::LayerPair::Reflect(Reflector& r) {
    r.Field("a", a);
    r.Field("b", b);
}

void PhysicsSettings::Awake() {
    PhysicsWorld& world = Engine::Current().physics();
    // Pairs add to those already ignored; a layer number outside 0..31 makes the call do nothing.
    for (auto& p : ignoredCollisions) world.IgnoreLayerCollision(layers::NameToLayer(p.a), layers::NameToLayer(p.b));
}

void PhysicsSettings::Reflect(Reflector& r) { r.Field("ignoredCollisions", ignoredCollisions); }

} // namespace engine
