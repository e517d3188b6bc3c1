/*
 * Evaluates a keyframed curve: finds the segment holding the time, then blends its end values and
 * tangents, relying on keys in ascending time order.
 */
#include "engine/math/Curve.h"

#include <cstddef>

namespace engine {

Curve Curve::Linear(float t0, float v0, float t1, float v1) {
    // From (0, 10) to (2, 20) the slope is 5; equal times give slope 0 instead of dividing by
    // zero.
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return Curve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

float Curve::Evaluate(float t) const {
    if (m_Keys.empty()) return 0.0f;
    if (t <= m_Keys.front().time) return m_Keys.front().value;
    if (t >= m_Keys.back().time) return m_Keys.back().value;
    for (size_t i = 0; i + 1 < m_Keys.size(); ++i) {
        const Key& a = m_Keys[i];
        const Key& b = m_Keys[i + 1];
        if (t > b.time) continue;
        float dt = b.time - a.time;
        if (dt <= 0.0f) return b.value;
        float s = (t - a.time) / dt;
        float s2 = s * s, s3 = s2 * s;
        // Tangents are slopes per unit of time, so dt scales them to the segment's 0..1 parameter.
        float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
        return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
    }
    return m_Keys.back().value;
}

} // namespace engine
