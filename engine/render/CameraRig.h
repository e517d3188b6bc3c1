#pragma once
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace engine {

class Reflector;

// A chase rig for the camera on its object: high above and behind what it follows, aimed ahead of it
// so the followed object sits low in the frame with the field before it in view. It moves only when
// told to (ManualUpdate), so it can run in step with the physics of what it follows.
class CameraRig : public Component {
    SKY_TYPE(CameraRig, Component)
public:
    Ref<Transform> target;
    float height = 60.0f;    // above the aim point
    float distance = 30.0f;  // back from the aim point along the view's heading
    float lookAhead = 12.0f; // aim this far ahead of the target along its heading
    float aimOffset = 8.0f;  // and this far along the view's heading, putting the target low in frame
    float smoothTime = 0.3f; // seconds over which the heading used for the look-ahead settles
    bool followHeading = false; // turn the view with the target, or keep it facing world +z

    // Starts following `t` and jumps to it.
    void Follow(Transform* t);
    // One update: `dt` is the time since the last one.
    void ManualUpdate(float dt);
    // The fixed physics step as `dt`.
    void ManualUpdate();

    Vector3 aimPoint() const { return m_Aim; }
    void Reflect(Reflector& r) override;

private:
    void Place();
    Vector3 m_Heading{0, 0, 1};
    Vector3 m_Aim{0};
};

} // namespace engine
