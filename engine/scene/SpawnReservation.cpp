/*
 * Holds one claim at a time on room for a template's copies, remembering the arguments so that
 * release gives back exactly what was reserved.
 */
#include "engine/scene/SpawnReservation.h"

#include "engine/scene/Scene.h"

namespace engine {

void SpawnReservation::Take(Scene& scene, const GameObject& original, size_t copies, Transform* parent) {
    // Comes before the early return, so asking for zero copies still drops the earlier claim.
    Release();
    if (copies == 0 || !original.IsTemplate()) return;
    scene.ReserveSpawns(original, copies, parent);
    m_Scene = &scene;
    m_Original = Ref<GameObject>(const_cast<GameObject*>(&original));
    m_Holder = parent ? Ref<GameObject>(&parent->gameObject()) : Ref<GameObject>();
    m_AtRoot = !parent;
    m_Copies = copies;
}

void SpawnReservation::Release() {
    if (m_Scene)
        if (GameObject* original = m_Original.get()) {
            // Null both for a claim at the root and for a destroyed parent; m_AtRoot tells them
            // apart.
            GameObject* holder = m_Holder.get();
            // A parent gone takes its room with it.
            if (m_AtRoot || holder)
                m_Scene->ReleaseSpawns(*original, m_Copies, holder ? &holder->transform() : nullptr);
            else
                m_Scene->pool().Release(*original, m_Copies);
        }
    // Makes a second Release do nothing.
    m_Scene = nullptr;
    m_Original.Reset();
    m_Holder.Reset();
    m_AtRoot = false;
    m_Copies = 0;
}

} // namespace engine
