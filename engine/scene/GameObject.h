#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace engine {

class Scene;

// A scene object: a transform, components and child objects. Objects outside a scene are
// templates: they are never activated and serve only to be copied.
class GameObject : public Object {
public:
    using SkyClass = GameObject;
    static const TypeInfo& StaticType() {
        static const TypeInfo info{"GameObject", &Object::StaticType(), typeid(GameObject)};
        return info;
    }
    const TypeInfo& GetType() const override { return StaticType(); }

    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;
    GameObject(const GameObject&) = delete;

    Transform& transform() { return m_Transform; }
    const Transform& transform() const { return m_Transform; }
    Scene* scene() const { return m_Scene; }

    bool activeSelf() const { return m_ActiveSelf; }
    bool activeInHierarchy() const;
    // Activation runs creation and activation steps at once; deactivation runs the deactivation steps.
    void SetActive(bool value);

    int layer = 0;

    template <class T, class... Args> T* AddComponent(Args&&... args) {
        return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    Component* AddComponent(std::unique_ptr<Component> component);
    const std::vector<std::unique_ptr<Component>>& Components() const { return m_Components; }

    template <class T> T* GetComponent() const {
        for (auto& c : m_Components)
            if (auto* t = TypeCast<T>(c.get())) return t;
        return nullptr;
    }
    // Self, then ancestors; only active objects unless includeInactive.
    template <class T> T* GetComponentInParent(bool includeInactive = false) const {
        for (const GameObject* g = this; g; g = g->Parent()) {
            if (!includeInactive && !g->activeInHierarchy()) continue;
            if (auto* t = g->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    // Self, then descendants depth-first in hierarchy order.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& child : m_Transform.m_Children)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto& c : m_Components)
            if (auto* t = TypeCast<T>(c.get())) out.push_back(t);
        for (auto& child : m_Transform.m_Children) child->GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren<T>(out, includeInactive);
        return out;
    }

    GameObject* Parent() const { return m_Transform.m_Parent ? m_Transform.m_Parent->m_GameObject : nullptr; }
    // Counts the changes of shape anywhere: an object given a parent or taken from one, a component
    // added or removed, an object destroyed. What was looked up along the hierarchy while it stood
    // still (a rectangle's parent rectangle, its canvas) still holds.
    static uint64_t StructureEdits() { return s_StructureEdits; }
    bool IsTemplate() const { return m_Scene == nullptr; }
    bool IsDestroyScheduled() const { return m_DestroyScheduled; }

private:
    friend class Scene;
    friend class Transform;
    friend class Component;
    friend class TemplatePool;
    friend class Resources; // makes a built object's list of components at its final size
    Transform m_Transform;
    std::vector<std::unique_ptr<Component>> m_Components;
    Scene* m_Scene = nullptr;
    bool m_ActiveSelf = true;
    bool m_DestroyScheduled = false;
    const GameObject* m_SpawnedFrom = nullptr; // the template of a pooled copy
    std::shared_ptr<size_t> m_PoolCopies;      // its template's count of copies in being, this one included
    static void NoteStructureEdit() { ++s_StructureEdits; }
    // A change of shape that concerns only `subtree` and what hangs below it.
    static void NoteStructureEdit(const GameObject& subtree) {
        if (ShapesHierarchyLookups(subtree)) ++s_StructureEdits;
    }
    static bool ShapesHierarchyLookups(const GameObject& subtree);
    static inline uint64_t s_StructureEdits = 0;
};

inline Transform& Component::transform() const { return m_GameObject->transform(); }
template <class T> T* Component::GetComponent() const { return m_GameObject->GetComponent<T>(); }
template <class T> T* Component::GetComponentInParent(bool includeInactive) const {
    return m_GameObject->GetComponentInParent<T>(includeInactive);
}
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return m_GameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return m_GameObject->GetComponentsInChildren<T>(includeInactive);
}

} // namespace engine
