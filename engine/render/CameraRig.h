#pragma once
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace engine {

class Reflector;

// A chase rig for the camera on its object: high above and behind what it follows, placed so that
// the followed object sits near the middle of the picture, shifted against its heading so more of
// what lies ahead is in view, and never outside the middle third of the screen. It moves only when
// told to (ManualUpdate), so it can run in step with the physics of what it follows, and it can
// shake for a moment.
class CameraRig : public Component {
    SKY_TYPE(CameraRig, Component)
public:
    Ref<Transform> target;
    float height = 60.0f;   // above the target
    float distance = 30.0f; // back from the target, along the view's heading; with `height` the tilt
    // How far the target is moved off the centre against its heading, as a fraction of the view's
    // width (x) and height (y).
    Vector2 lookAhead{0.13f, 0.12f};
    // The target's viewport point is kept inside [keepInView, 1 - keepInView] on both axes.
    float keepInView = 1.0f / 3.0f;
    float smoothTime = 0.45f;   // seconds over which the look-ahead settles after a turn
    bool followHeading = false; // turn the view with the target, or keep it facing world +z
    float shakeOffset = 1.6f;   // world units of the strongest shake
    float shakeRoll = 2.0f;     // degrees of the strongest shake
    float shakeDecay = 2.2f;    // shake strength lost per second

    // Starts following `t` and jumps to it.
    void Follow(Transform* t);
    // One update: `dt` is the time since the last one.
    void ManualUpdate(float dt);
    // The fixed physics step as `dt`.
    void ManualUpdate();
    // A jolt of `strength` (0..1); a weaker one does not cut a stronger one short.
    void Shake(float strength);

    float shakeStrength() const { return m_Shake; }
    // Where the target is meant to sit in the viewport (0..1 both ways), before any shake.
    Vector2 targetViewport() const;
    void Reflect(Reflector& r) override;

private:
    void Place();
    Vector2 m_Offset{0}; // the smoothed look-ahead, in viewport units
    Vector3 m_Heading{0, 0, 1};
    float m_Shake = 0;
    float m_ShakeClock = 0;
};

} // namespace engine
