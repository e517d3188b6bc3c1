#pragma once
#include "engine/scene/Component.h"

namespace engine {

class Reflector;

// Removes its object `lifetime` seconds after the object first becomes active: one-shot effects
// (explosions, hit flashes, destruction debris) clean up after themselves.
class AutoDestroy : public Component {
    SKY_TYPE(AutoDestroy, Component)
    SKY_RECYCLABLE(AutoDestroy)
public:
    float lifetime = 1.0f;
    void Start() override;
    void Reflect(Reflector& r) override;
};

} // namespace engine
