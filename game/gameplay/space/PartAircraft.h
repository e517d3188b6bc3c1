#pragma once
#include <memory>
#include <vector>

#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"

namespace skyace {

using namespace engine;

// The root of a part model (wing, body, tail). On creation it gathers its recolourable material
// instances and adds its speed and armour to the aircraft it is mounted on, if any.
class PartAircraft : public Component {
    SKY_TYPE(PartAircraft, Component)
public:
    PartAircraft() = default;
    PartAircraft(const PartAircraft& o) : Component(o), Speed(o.Speed), Armor(o.Armor), m_Meshes(o.m_Meshes) {}

    float Speed = 0;
    float Armor = 0;
    std::vector<int> m_Meshes; // material slots that can be recoloured
    std::vector<std::shared_ptr<Material>> Meshes;

    void Awake() override;
    void Reflect(Reflector& r) override;
};

} // namespace skyace
