#pragma once
#include <cstdint>
#include <random>

#include "engine/math/Math.h"

namespace engine {

// The one seedable source of randomness, so a seeded headless run repeats exactly.
class Random {
public:
    explicit Random(uint64_t seed = 1) : m_Engine(seed) {}
    void Seed(uint64_t seed) { m_Engine.seed(seed); }

    // Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Float in [min, max].
    float Range(float min, float max);
    float Value() { return Range(0.0f, 1.0f); }
    // A point inside the unit ball.
    Vector3 InsideUnitSphere();
    Vector2 InsideUnitCircle();

private:
    std::mt19937_64 m_Engine;
};

} // namespace engine
