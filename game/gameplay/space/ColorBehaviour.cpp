/*
 * Paints the parts found under its parent object with a scheme's colours, then destroys its own
 * object, with or without a parent.
 */
#include "game/gameplay/space/ColorBehaviour.h"

#include "engine/Engine.h"
#include "engine/assets/Reflect.h"
#include "game/gameplay/space/PartAircraft.h"

namespace skyace {

void ColorData::Reflect(Reflector& r) {
    r.Field("Color", Color);
    r.Field("MaterialIndex", MaterialIndex);
}

void ColorBehaviour::Start() {
    if (GameObject* parent = gameObject().Parent()) {
        for (PartAircraft* part : parent->GetComponentsInChildren<PartAircraft>()) {
            for (const ColorData& c : m_Colors) {
                // An index outside this part's Meshes is skipped, so one scheme can serve parts
                // with different numbers of slots.
                if (c.MaterialIndex < 0 || static_cast<size_t>(c.MaterialIndex) >= part->Meshes.size()) continue;
                if (auto& m = part->Meshes[static_cast<size_t>(c.MaterialIndex)]) m->color = c.Color;
            }
        }
    }
    engine::Destroy(&gameObject());
}

void ColorBehaviour::Reflect(Reflector& r) { r.Field("m_Colors", m_Colors); }

} // namespace skyace
