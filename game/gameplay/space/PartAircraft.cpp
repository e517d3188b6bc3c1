/*
 * Collects a part's recolourable materials and passes its armour and speed to the aircraft above
 * it.
 */
#include "game/gameplay/space/PartAircraft.h"

#include "engine/assets/Reflect.h"
#include "engine/scene/GameObject.h"
#include "game/gameplay/space/Aircraft.h"

namespace skyace {

void PartAircraft::Awake() {
    // One entry per configured slot, in the same order; it stays null when the slot is negative or
    // no renderer has it.
    Meshes.assign(m_Meshes.size(), nullptr);
    // Later renderers overwrite earlier ones: the entries come from the last renderer that has the slot.
    for (MeshRenderer* renderer : GetComponentsInChildren<MeshRenderer>(true))
        for (size_t j = 0; j < m_Meshes.size(); ++j) {
            int slot = m_Meshes[j];
            if (slot >= 0 && static_cast<size_t>(slot) < renderer->materials.size())
                Meshes[j] = renderer->materials[static_cast<size_t>(slot)];
        }
    // The search starts at the parent, so an Aircraft on this very object is not considered.
    if (GameObject* parent = gameObject().Parent())
        if (Aircraft* aircraft = parent->GetComponentInParent<Aircraft>(true)) {
            aircraft->ApplyArmor(Armor);
            aircraft->ApplySpeed(Speed);
        }
}

void PartAircraft::Reflect(Reflector& r) {
    r.Field("Speed", Speed);
    r.Field("Armor", Armor);
    r.Field("m_Meshes", m_Meshes);
}

} // namespace skyace
