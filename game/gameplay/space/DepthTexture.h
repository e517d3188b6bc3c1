#pragma once
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"

namespace skyace {

using namespace engine;

// Switches the camera on its object to rendering a depth texture, for effects that need one.
class DepthTexture : public Component {
    SKY_TYPE(DepthTexture, Component)
public:
    void Start() override;
    Ref<Camera> cam;
};

} // namespace skyace
