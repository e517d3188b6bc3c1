#pragma once
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace skyace {

using namespace engine;

// The clouds around the earth, as children of its object (which sits at the earth's centre). Each
// battle scatters them afresh over a shell between two distances from the centre and gives them back
// their authored sizes, so a battle never inherits the last one's sky.
class CloudLayer : public Component {
    SKY_TYPE(CloudLayer, Component)
public:
    float m_MinRadius = 100;
    float m_MaxRadius = 120;

    void Scatter();
    void Reflect(Reflector& r) override;

private:
    std::vector<Vector3> m_AuthoredScales; // of the children, taken before the first scatter
};

} // namespace skyace
