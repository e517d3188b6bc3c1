#include "game/gameplay/space/FieldEdge.h"

#include <algorithm>
#include <cmath>

#include "game/gameplay/space/Aircraft.h"

namespace skyace {

float FieldEdge::Overshoot(engine::Vector3 position, float mapLength) {
    return std::max(std::abs(position.x), std::abs(position.z)) - mapLength;
}

bool FieldEdge::Step(Aircraft& aircraft, float mapLength, float dt) {
    m_JustReturned = false;
    engine::Vector3 at = aircraft.transform().position();
    float outside = Overshoot(at, mapLength);
    if (!m_Returning && outside > margin) m_Returning = true;
    else if (m_Returning && outside <= 0) {
        m_Returning = false;
        m_JustReturned = true;
    }
    if (!m_Returning) return false;

    // Turned about the vertical only (a turn computed in 3D has no side to take when the aircraft
    // flies straight away from the middle).
    engine::Vector3 f = aircraft.transform().forward();
    float home = std::atan2(-at.z, -at.x);
    float heading = glm::length(engine::Vector2(f.x, f.z)) > 1e-5f ? std::atan2(f.z, f.x) : home;
    float off = std::remainder(home - heading, 2 * glm::pi<float>());
    float step = glm::radians(turnRate) * dt;
    float turned = heading + std::clamp(off, -step, step);
    engine::Vector2 next{std::cos(turned), std::sin(turned)};
    aircraft.Move(next);
    return true;
}

} // namespace skyace
