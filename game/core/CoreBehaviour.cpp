/*
 * Ties a component to the one CoreEngine: enabling adds it to the engine's entities, disabling
 * removes it, and the accessors forward to the engine's services. The three step functions raise
 * events for listeners, or go quiet when there are none. Copying carries over settings but no run
 * state, and CreateCopy finds the matching component in a copied template.
 */
#include "game/core/CoreBehaviour.h"

#include <stdexcept>
#include <typeinfo>

#include "game/core/CoreEngine.h"
#include "game/core/StaticInstances.h"

namespace skyace {

void CoreBehaviour::Dispose() {
    if (m_IsDisposed) return;
    // Set first, so a call that comes back here during SetActive or Destroy returns at once.
    m_IsDisposed = true;
    if (HasGameObject() && gameObject().IsAlive()) {
        gameObject().SetActive(false);
        engine::Destroy(&gameObject());
    }
}

// Lower orders sort first: order 5 against 2 gives 1. Comparing instead of subtracting cannot
// overflow; an object without an order throws.
int CoreBehaviour::CompareTo(const IComparable& other) const {
    auto* o = dynamic_cast<const IOrderable*>(&other);
    if (!o) throw std::bad_cast();
    if (o->Order() < Order()) return 1;
    if (Order() < o->Order()) return -1;
    return 0;
}

// The CoreEngine instance must exist before any component is enabled or uses an accessor.
static CoreEngine& Root() { return *StaticInstances::GetInstance<CoreEngine>(); }

IEntitiesAccessible& CoreBehaviour::Entities() const { return Root().Entities(); }
IAssetsAccessible& CoreBehaviour::Assets() const { return Root().Assets(); }
IStorageAccessible& CoreBehaviour::Storage() const { return Root().Storage(); }
WorldSpace* CoreBehaviour::Space() const { return Root().GetWorldSpace(); }
IViewManager* CoreBehaviour::Manager() const { return Root().Manager(); }

void CoreBehaviour::OnEnable() { Root().AddEntity(this); }
void CoreBehaviour::OnDisable() { Root().RemoveEntity(this); }

void CoreBehaviour::Update() {
    // Tested before the flags, so a step without listeners goes quiet even while updates are
    // switched off.
    if (m_OnUpdate.Empty()) return QuietWhileEmpty(Repeating::Update);
    if (overallUpdateEnabled && updateEnabled) m_OnUpdate.Raise();
}
void CoreBehaviour::FixedUpdate() {
    if (m_OnFixedUpdate.Empty()) return QuietWhileEmpty(Repeating::FixedUpdate);
    if (overallUpdateEnabled && fixedUpdateEnabled) m_OnFixedUpdate.Raise();
}
void CoreBehaviour::LateUpdate() {
    if (m_OnLateUpdate.Empty()) return QuietWhileEmpty(Repeating::LateUpdate);
    if (overallUpdateEnabled && lateUpdateEnabled) m_OnLateUpdate.Raise();
}
void CoreBehaviour::QuietWhileEmpty(Repeating step) {
    // A derived class's own version of the step must keep running, so only CoreBehaviour's is
    // quieted.
    if (RunsStepOf(step, typeid(CoreBehaviour))) Quiet(step);
}

CoreBehaviour& CoreBehaviour::operator=(const CoreBehaviour& o) {
    if (this == &o) return *this;
    Component::operator=(o);
    m_Order = o.m_Order;
    m_IsInitialized = false;
    m_IsDisposed = false;
    // Listeners belong to the source; keeping them out stops the copy from raising the source's
    // handlers.
    m_OnUpdate.Clear();
    m_OnFixedUpdate.Clear();
    m_OnLateUpdate.Clear();
    updateEnabled = o.updateEnabled;
    fixedUpdateEnabled = o.fixedUpdateEnabled;
    lateUpdateEnabled = o.lateUpdateEnabled;
    overallUpdateEnabled = o.overallUpdateEnabled;
    return *this;
}

Component* CoreBehaviour::CreateCopy(Component* value, Vector3 position, Quaternion rotation, Transform& parent,
                                     bool pooled) {
    if (!value || !value->HasGameObject()) throw std::invalid_argument("Create: the template is missing");
    GameObject& original = value->gameObject();
    // The copy's matching component sits at the same place in the copy's root object.
    const auto& comps = original.Components();
    // A template's third component has index 2, and so has its counterpart in the copy.
    size_t index = 0;
    while (index < comps.size() && comps[index].get() != value) ++index;
    if (index == comps.size()) throw std::invalid_argument("Create: the component is not on its template's root");
    engine::Scene& scene = engine::Engine::Current().scene();
    GameObject* copy = pooled ? scene.Spawn(original, &parent) : scene.Instantiate(original, &parent);
    // Both are local values, relative to the parent given above.
    copy->transform().SetLocalRotation(rotation);
    copy->transform().SetLocalPosition(position);
    return index < copy->Components().size() ? copy->Components()[index].get() : nullptr;
}

} // namespace skyace
