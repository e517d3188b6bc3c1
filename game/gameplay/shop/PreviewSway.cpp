/*
 * Applies a sine-shaped yaw as per-frame differences, so the authored pose stays the centre of the
 * swing without being stored.
 */
#include "game/gameplay/shop/PreviewSway.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/assets/Reflect.h"
#include "engine/scene/Transform.h"

namespace skyace {

float PreviewSway::AngleAt(float seconds) const {
    if (period <= 0) return 0;
    // With the defaults, 2.25 s gives the full 18 degrees and 4.5 s is back at 0.
    return amplitude * std::sin(seconds * 6.2831853f / period);
}

void PreviewSway::Update() {
    const float before = AngleAt(m_Time);
    m_Time += engine::Engine::Current().clock().deltaTime;
    transform().RotateLocal({0, 1, 0}, AngleAt(m_Time) - before);
}

void PreviewSway::Reflect(engine::Reflector& r) {
    r.Field("amplitude", amplitude);
    r.Field("period", period);
}

} // namespace skyace
