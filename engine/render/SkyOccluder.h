#pragma once
#include "engine/scene/Component.h"

namespace engine {

class Reflector;

// Marks an opaque ball drawn by this object (a planet, an earth seen from above): the sky is not
// drawn behind it. `radius` is in the object's units from its position and must lie inside the drawn
// surface (for a faceted sphere, a little less than its radius); the largest axis of the object's
// scale cannot make it bigger, only the smallest counts.
class SkyOccluder : public Component {
    SKY_TYPE(SkyOccluder, Component)
public:
    float radius = 0;

    void Reflect(Reflector& r) override;
};

} // namespace engine
