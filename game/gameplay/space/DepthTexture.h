#pragma once
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/scene/Component.h"

namespace skyace {

using namespace engine;

// Switches the camera on its object to rendering a depth texture, for effects that need one.
class DepthTexture : public Component {
    SKY_TYPE(DepthTexture, Component)
public:
    void Start() override;
    void Reflect(Reflector& r) override;
    Ref<Camera> cam;
    // Layers left out of the texture: far scenery that no effect comes near costs its fill for nothing.
    std::vector<std::string> m_SkipLayers;
};

} // namespace skyace
