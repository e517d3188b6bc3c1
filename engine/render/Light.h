#pragma once
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Reflector;

// The sun: a directional light shining along its object's forward axis, with the ambient light
// that fills the shadowed sides.
class Light : public Component {
    SKY_TYPE(Light, Component)
public:
    Color color{1.0f, 0.97f, 0.9f, 1};
    float intensity = 1.0f;
    Color ambientColor{0.42f, 0.47f, 0.58f, 1};

    // The direction the light travels (world space).
    Vector3 direction() const;
    // The first active light in the scene, or none.
    static Light* Main();

    void Reflect(Reflector& r) override;
};

} // namespace engine
