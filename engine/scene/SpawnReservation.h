#pragma once
#include <cstddef>

#include "engine/core/Object.h"
#include "engine/scene/GameObject.h"

namespace engine {

class Scene;

// A spawner's claim on its scene's pool: room for up to `copies` copies of a template alive at once
// (a gun's bullets in flight, an aircraft's wreck), made when the claim is taken so that the
// spawns it serves allocate nothing. Taking another claim or releasing gives the room back; so
// does destruction. A copy of a reservation holds nothing: the claim belongs to the instance that
// took it (templates are copied into scenes).
class SpawnReservation {
public:
    SpawnReservation() = default;
    SpawnReservation(const SpawnReservation&) {}
    SpawnReservation& operator=(const SpawnReservation&) { return *this; }
    ~SpawnReservation() { Release(); }

    // The copies are to live under `parent` (the scene's roots when null).
    void Take(Scene& scene, const GameObject& original, size_t copies, Transform* parent = nullptr);
    void Release();

    size_t copies() const { return m_Copies; }

private:
    Scene* m_Scene = nullptr;
    Ref<GameObject> m_Original;
    Ref<GameObject> m_Holder; // the parent's object; null for the roots
    bool m_AtRoot = false;
    size_t m_Copies = 0;
};

} // namespace engine
