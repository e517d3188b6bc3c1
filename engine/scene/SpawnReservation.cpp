#include "engine/scene/SpawnReservation.h"

#include "engine/scene/Scene.h"

namespace engine {

void SpawnReservation::Take(Scene& scene, const GameObject& original, size_t copies) {
    Release();
    if (copies == 0 || !original.IsTemplate()) return;
    scene.pool().Reserve(original, copies);
    m_Scene = &scene;
    m_Original = Ref<GameObject>(const_cast<GameObject*>(&original));
    m_Copies = copies;
}

void SpawnReservation::Release() {
    if (m_Scene)
        if (GameObject* original = m_Original.get()) m_Scene->pool().Release(*original, m_Copies);
    m_Scene = nullptr;
    m_Original.Reset();
    m_Copies = 0;
}

} // namespace engine
