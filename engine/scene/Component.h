#pragma once
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
class Scene;

// Base of every component. The scene calls the lifecycle steps: creation (Awake), activation
// (OnEnable), before the first frame or physics step (Start), each frame (Update), each physics step
// (FixedUpdate), after each frame's updates (LateUpdate), deactivation (OnDisable), destruction
// (OnDestroy), focus and pause changes, and trigger contacts.
class Component : public Object {
public:
    using SkyClass = Component;
    static const TypeInfo& StaticType() {
        static const TypeInfo info{"Component", &Object::StaticType(), typeid(Component)};
        return info;
    }
    const TypeInfo& GetType() const override { return StaticType(); }

    Component() = default;
    Component(const Component& other) : Object(other), m_Enabled(other.m_Enabled) {}

    GameObject& gameObject() const { return *m_GameObject; }
    Transform& transform() const;
    bool HasGameObject() const { return m_GameObject != nullptr; }

    bool enabled() const { return m_Enabled; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;

    // Smaller runs first within each step; most components keep 0.
    virtual int ExecutionOrder() const { return 0; }

    // Its object has joined the scene (loaded, created, instantiated or spawned, active or not), or
    // it was added to an object there; no lifecycle step has run for it yet.
    virtual void JoinedScene() {}
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The three repeating steps do nothing here. Reaching one of these tells the scene the class
    // does not use that step, and the scene stops calling it for every component of the class.
    virtual void Update() { ReachedIdle(IdleUpdate); }
    virtual void FixedUpdate() { ReachedIdle(IdleFixedUpdate); }
    virtual void LateUpdate() { ReachedIdle(IdleLateUpdate); }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    // Checks the authored fields once the template or scene holding this component is loaded and its
    // references resolved; throws AssetError for data that cannot work.
    virtual void OnValidate() {}
    // Grows now the buffers a life of this copy will need, for a copy made ahead of its spawn (a
    // pool filled before a fight), so that its first life allocates no more than its next ones.
    virtual void WarmUp() {}
    // Whether this component on its object changes what is looked up along the hierarchy (a
    // rectangle's parent rectangle, a canvas above a canvas): objects holding none of these come and
    // go without those look-ups being made again.
    virtual bool ShapesHierarchyLookups() const { return false; }

    // Component lookups on this object, its ancestors or its descendants (hierarchy order).
    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

protected:
    // The repeating steps, as bits.
    enum class Repeating : unsigned char { FixedUpdate = 1, Update = 2, LateUpdate = 4 };
    // For now the step does nothing: the scene passes over it, without a call, until it is woken.
    void Quiet(Repeating step) { m_QuietSteps |= static_cast<unsigned char>(step); }
    void Wake(Repeating step) { m_QuietSteps &= static_cast<unsigned char>(~static_cast<unsigned char>(step)); }
    // Whether the step this component runs is the one `declarer` declares, not an override below it.
    bool RunsStepOf(Repeating step, const std::type_info& declarer) const {
        const TypeInfo& type = GetType();
        if (type.cppType != &typeid(*this)) return false; // a class without a description of its own
        const size_t at = step == Repeating::FixedUpdate ? 0 : step == Repeating::Update ? 1 : 2;
        return type.stepDeclarers[at] == &declarer;
    }

    // The authored state only: the object it sits on and its lifecycle stay.
    Component& operator=(const Component& other) {
        Object::operator=(other);
        m_Enabled = other.m_Enabled;
        return *this;
    }

private:
    friend class GameObject;
    friend class Scene;
    friend class TemplatePool;
    enum : unsigned char { IdleFixedUpdate = 1, IdleUpdate = 2, IdleLateUpdate = 4 };
    void ReachedIdle(unsigned char step) {
        m_IdleSteps |= step;
        ++s_IdleReached;
    }
    // Counts the base steps reached, so the scene looks closer only after a call that reached one.
    static inline unsigned s_IdleReached = 0;
    GameObject* m_GameObject = nullptr;
    int m_ClassSlot = -1;   // place in the scene's list of its class; -1 outside a scene
    int m_RunSlot[4] = {-1, -1, -1, -1}; // place in each of the scene's run lists; -1 when not in it
    unsigned char m_IdleSteps = 0;
    unsigned char m_QuietSteps = 0; // Repeating bits
    int m_RunOrder = 0;             // its ExecutionOrder(), as the run lists hold it
    bool m_Enabled = true;
    bool m_Awoken = false;
    bool m_EnabledState = false; // OnEnable has run and the scene drives it
    bool m_Started = false;
    long m_EnableSerial = 0;
};

} // namespace engine
