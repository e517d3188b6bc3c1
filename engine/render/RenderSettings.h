#pragma once
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Reflector;

// Scene-wide look: the sky gradient that cameras clearing to the skybox show, the haze that fades
// far things into the horizon colour, and the rim of sky light on the edges of lit shapes.
// A scene without one gets these defaults.
class RenderSettings : public Component {
    SKY_TYPE(RenderSettings, Component)
public:
    Color skyTopColor{0.16f, 0.38f, 0.78f, 1};
    Color skyHorizonColor{0.68f, 0.82f, 0.95f, 1};
    Color skyBottomColor{0.36f, 0.5f, 0.66f, 1};
    bool fog = true;
    float fogStart = 150.0f; // distance from the camera where the haze begins
    float fogEnd = 900.0f;   // ... and where it hides everything
    float fogDensity = 0.85f; // the most haze at fogEnd (1: the horizon colour alone)
    float rimStrength = 0.35f;

    // The active settings of the scene, or the defaults.
    static const RenderSettings& Current();

    void Reflect(Reflector& r) override;
};

} // namespace engine
