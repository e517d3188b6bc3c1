#pragma once
#include "engine/math/Math.h"

namespace skyace {

class Aircraft;

// The edge of the battle field. An aircraft that strays more than `margin` beyond the field's half
// side is turned back toward the middle, no faster than `turnRate`, and its steering stays taken
// over until it is inside the field again.
class FieldEdge {
public:
    float margin = 25.0f;   // world units beyond the field where the turn back starts
    float turnRate = 95.0f; // degrees per second of the turn back

    // How far `position` lies outside a field of half side `mapLength` (the square's larger axis);
    // zero or less inside.
    static float Overshoot(engine::Vector3 position, float mapLength);

    // One physics step of `aircraft` in a field of half side `mapLength`: while this returns true
    // the aircraft's commanded direction has been written here.
    bool Step(Aircraft& aircraft, float mapLength, float dt);
    bool IsReturning() const { return m_Returning; }
    // Whether the last step let go of the steering (back inside).
    bool JustReturned() const { return m_JustReturned; }

private:
    bool m_Returning = false;
    bool m_JustReturned = false;
};

} // namespace skyace
