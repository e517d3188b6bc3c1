#pragma once
#include <vector>

namespace engine {

class Reflector;

// A curve of one variable through keyframes, with smooth (Hermite) segments. Outside the first and
// last key it holds the end values.
class Curve {
public:
    struct Key {
        float time = 0;
        float value = 0;
        float inTangent = 0;
        float outTangent = 0;
    };

    Curve() = default;
    explicit Curve(std::vector<Key> keys) : m_Keys(std::move(keys)) {}
    static Curve Linear(float t0, float v0, float t1, float v1);

    float Evaluate(float t) const;
    const std::vector<Key>& Keys() const { return m_Keys; }
    std::vector<Key>& Keys() { return m_Keys; }

private:
    std::vector<Key> m_Keys;
};

} // namespace engine
