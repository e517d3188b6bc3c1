#pragma once
#include "engine/scene/Component.h"

namespace skyace {

// The camera that shows the hangar screens' aircraft preview. The preview's models live in the
// canvas, whose world units are screen pixels; this keeps its camera looking at the whole screen
// from `distance` screen heights in front of it, so a model drawn at a rectangle's place appears
// there, in perspective. The camera draws only the preview's layer, over what was drawn before.
class PreviewCamera : public engine::Component {
    SKY_TYPE(PreviewCamera, engine::Component)
public:
    float distance = 3; // screen heights

    void Awake() override { Place(); }
    void LateUpdate() override { Place(); }
    void Place();

    void Reflect(engine::Reflector& r) override;
    void OnValidate() override;
};

} // namespace skyace
