#pragma once
#include "engine/scene/Component.h"

namespace skyace {

// Turns the hangar's aircraft gently to and fro about its own up axis, so the model reads as 3D
// while it keeps facing the player.
class PreviewSway : public engine::Component {
    SKY_TYPE(PreviewSway, engine::Component)
public:
    float amplitude = 18; // degrees either side of the authored pose
    float period = 9;     // seconds for a full swing

    void Update() override;
    // The turn from the authored pose after `seconds`.
    float AngleAt(float seconds) const;

    void Reflect(engine::Reflector& r) override;

private:
    float m_Time = 0;
};

} // namespace skyace
