#pragma once
#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {

class Reflector;

// The scene's collision-layer matrix as authored: pairs of layer names whose contacts are not
// reported. Applied to the physics world when the scene starts.
class PhysicsSettings : public Component {
    SKY_TYPE(PhysicsSettings, Component)
public:
    struct LayerPair {
        std::string a;
        std::string b;
        void Reflect(Reflector& r);
    };
    std::vector<LayerPair> ignoredCollisions;

    int ExecutionOrder() const override { return -1000; }
    void Awake() override;
    void Reflect(Reflector& r) override;
};

} // namespace engine
