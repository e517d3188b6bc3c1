/*
 * Puts head-up markers into the interface and takes them away again: Create spawns a template and
 * picks the component the caller's test accepts, and Dispose ends it and clears the caller's
 * handle.
 */
#include "game/gameplay/space/AircraftMarkers.h"

#include "engine/Engine.h"
#include "game/core/CoreBehaviour.h"

namespace skyace::markers {

engine::Component* Create(CoreBehaviour& creator, const std::string& path, bool (*fits)(engine::Component&)) {
    if (path.empty()) return nullptr;
    auto* list = creator.Entities().List("ViewInteractables");
    if (!list || list->empty()) return nullptr;
    engine::GameObject* t = creator.Assets().Get(path);
    if (!t) return nullptr;
    // Enemies come and go all through a battle: their markers come from the template pool.
    engine::GameObject* copy = engine::Engine::Current().scene().Spawn(*t, &list->front()->transform());
    copy->transform().SetLocalPosition(engine::Vector3(0));
    for (auto& c : copy->Components())
        if (fits(*c)) return c.get();
    return nullptr;
}

void Dispose(engine::Ref<engine::Component>& handle) {
    engine::Component* c = handle.get();
    if (!c) return;
    // A CoreBehaviour ends through its own Dispose, and not a second time if already disposed;
    // another component has its whole object destroyed.
    if (auto* core = engine::TypeCast<CoreBehaviour>(c)) {
        if (!core->IsDisposed()) core->Dispose();
    } else if (c->HasGameObject()) {
        engine::Destroy(&c->gameObject());
    }
    handle.Reset();
}

} // namespace skyace::markers
