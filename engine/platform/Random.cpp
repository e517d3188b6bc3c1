/*
 * Each draw advances m_Engine, so the order of calls decides what a seed yields; an empty range
 * returns without drawing.
 */
#include "engine/platform/Random.h"

namespace engine {

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(m_Engine);
}

float Random::Range(float min, float max) {
    if (max < min) std::swap(min, max);
    if (max == min) return min;
    // Drawn as a fraction so both ends can come up.
    std::uniform_int_distribution<uint32_t> d(0, 1u << 24);
    return min + (max - min) * (static_cast<float>(d(m_Engine)) / static_cast<float>(1u << 24));
}

// Tries points in the enclosing cube until one lands in the ball, about half the time. Shrinking
// the misses instead would favour the corner directions.
Vector3 Random::InsideUnitSphere() {
    for (;;) {
        Vector3 v(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(v, v) <= 1.0f) return v;
    }
}

Vector2 Random::InsideUnitCircle() {
    for (;;) {
        Vector2 v(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(v, v) <= 1.0f) return v;
    }
}

} // namespace engine
