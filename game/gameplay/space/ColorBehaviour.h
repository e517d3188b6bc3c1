#pragma once
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace skyace {

using namespace engine;

// One colour of a scheme, for one recolourable slot of every part.
struct ColorData {
    engine::Color Color;
    int MaterialIndex = 0; // index into a part's Meshes
    void Reflect(Reflector& r);
};

// The root of a colour-scheme template. Before its first frame it recolours every part model of the
// aircraft it was mounted on, then removes itself.
class ColorBehaviour : public Component {
    SKY_TYPE(ColorBehaviour, Component)
public:
    std::vector<ColorData> m_Colors;
    void Start() override;
    void Reflect(Reflector& r) override;
};

} // namespace skyace
