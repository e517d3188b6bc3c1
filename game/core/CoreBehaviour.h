#pragma once
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Event.h"
#include "engine/scene/GameObject.h"
#include "game/core/AssetsRepository.h"
#include "game/core/EntitiesRepository.h"
#include "game/core/Interfaces.h"

namespace skyace {

using namespace engine;

class IStorageAccessible;
class WorldSpace;
class IViewManager;

// Base of every game component: ordered initialisation, per-frame callback lists, registration in
// the entity registry while active, template instantiation helpers and the core services.
class CoreBehaviour : public Component, public IInitialize, public ICoreAccessible, public IDispose {
    SKY_TYPE(CoreBehaviour, Component)
public:
    CoreBehaviour() = default;
    CoreBehaviour(const CoreBehaviour& o) : Component(o), m_Order(o.m_Order) {}
    // As the copy constructor: the order and the switches, never the original's state or handlers.
    CoreBehaviour& operator=(const CoreBehaviour& o);

    int Order() const override { return m_Order; }
    void SetOrder(int order) { m_Order = order; }
    bool IsInitialized() const { return m_IsInitialized; }
    bool IsDisposed() const override { return m_IsDisposed; }

    void Initialize() override { m_IsInitialized = true; }
    virtual void Dispose();
    int CompareTo(const IComparable& other) const override;

    IEntitiesAccessible& Entities() const;
    IAssetsAccessible& Assets() const;
    IStorageAccessible& Storage() const;
    WorldSpace* Space() const;
    IViewManager* Manager() const;

    // Instantiate the template that `value` belongs to as a child of `parent` (this component's own
    // transform by default), then set its local rotation and position; returns the copy's T.
    template <class T> T* Create(T* value, Vector3 position, Quaternion rotation, Transform& parent) {
        return static_cast<T*>(CreateCopy(value, position, rotation, parent));
    }
    template <class T> T* Create(T* value, Vector3 position, Quaternion rotation) {
        return Create(value, position, rotation, transform());
    }
    template <class T> T* Create(T* value, Vector3 position) { return Create(value, position, math::Identity()); }
    template <class T> T* Create(T* value) { return Create(value, Vector3(0)); }
    template <class T> T* Create(T* value, Transform& parent) {
        return Create(value, Vector3(0), math::Identity(), parent);
    }
    // The same for what is made again and again (sounds, markers): copies come from the scene's
    // template pool, so a destroyed one is reused rather than rebuilt.
    template <class T> T* Spawn(T* value, Transform& parent) {
        return static_cast<T*>(CreateCopy(value, Vector3(0), math::Identity(), parent, true));
    }
    template <class T> T* Spawn(T* value) { return Spawn(value, transform()); }

    void Reflect(Reflector& r) override { r.Field("m_Order", m_Order); }

    // Engine steps; subclasses override and call these.
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;

protected:
    // Handed out only to be given handlers (or have them taken): a step quiet for want of any is
    // woken, to be called again from its next turn on.
    Event<>& onUpdate() {
        Wake(Repeating::Update);
        return m_OnUpdate;
    }
    Event<>& onFixedUpdate() {
        Wake(Repeating::FixedUpdate);
        return m_OnFixedUpdate;
    }
    Event<>& onLateUpdate() {
        Wake(Repeating::LateUpdate);
        return m_OnLateUpdate;
    }
    void SetInitialized(bool v) { m_IsInitialized = v; }
    void SetDisposed(bool v) { m_IsDisposed = v; }

    bool updateEnabled = true;
    bool fixedUpdateEnabled = true;
    bool lateUpdateEnabled = true;
    bool overallUpdateEnabled = true;

private:
    // A step with no handlers does nothing until it is given one: the scene need not call it
    // meanwhile, unless a subclass overrides it (and may do more than call this one).
    void QuietWhileEmpty(Repeating step);
    Component* CreateCopy(Component* value, Vector3 position, Quaternion rotation, Transform& parent,
                          bool pooled = false);

    int m_Order = 50;
    bool m_IsInitialized = false;
    bool m_IsDisposed = false;
    Event<> m_OnUpdate;
    Event<> m_OnFixedUpdate;
    Event<> m_OnLateUpdate;
};

template <class T> T* IEntitiesAccessible::Get() const {
    auto* list = List(T::StaticType());
    if (!list || list->empty()) return nullptr;
    return engine::TypeCast<T>(list->front());
}

template <class T> std::vector<T*> IEntitiesAccessible::GetAll() const {
    std::vector<T*> out;
    if (auto* list = List(T::StaticType()))
        for (CoreBehaviour* c : *list)
            if (T* t = engine::TypeCast<T>(c)) out.push_back(t);
    return out;
}

} // namespace skyace
