#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TemplatePool.h"

namespace engine {

// The one live scene: its root objects, the components it drives, and deferred destruction.
class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;

    // A new empty active object at the root (or under `parent`).
    GameObject* CreateObject(const std::string& name, Transform* parent = nullptr);
    // Deep copy of a template (or of any object) under `parent` (the root when null), keeping the
    // template's local pose. Creation and activation steps run before this returns.
    GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
    // The same for what is spawned again and again (bullets, effects, sounds): a copy of a template
    // destroyed earlier is reset and reused instead of built anew, with the same lifecycle steps.
    GameObject* Spawn(const GameObject& original, Transform* parent = nullptr);
    // Deep copy of a hierarchy that is not in any scene; handles inside it point into the copy.
    static std::unique_ptr<GameObject> Clone(const GameObject& original);
    // Adds the root objects of a loaded scene and starts them in execution order.
    void AdoptScene(std::vector<std::unique_ptr<GameObject>> roots);
    // Takes ownership of a freshly built hierarchy (a loaded scene object) and activates it.
    GameObject* Adopt(std::unique_ptr<GameObject> object, Transform* parent = nullptr);

    // Destruction happens at the end of the frame (or after `delay` seconds of game time).
    void Destroy(GameObject* object, float delay = 0.0f);
    void Destroy(Component* component);
    // Runs the deferred destructions now (the engine does this at the end of each frame).
    void ProcessDestroys(float now);

    // First active and enabled component of class T, searching roots in order, depth first.
    template <class T> T* FindObjectOfType() const {
        for (auto& root : m_Roots)
            if (T* t = FindIn<T>(*root)) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> out;
        for (auto& root : m_Roots) root->GetComponentsInChildren<T>(out, false);
        return out;
    }
    GameObject* Find(const std::string& name) const;

    const std::vector<std::unique_ptr<GameObject>>& Roots() const { return m_Roots; }
    const TemplatePool& pool() const { return m_Pool; }

    // The steps of a frame, in the order the engine calls them.
    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void BroadcastFocus(bool hasFocus);
    void BroadcastPause(bool paused);
    // Calls `fn` on every active, enabled component.
    void ForEachActive(const std::function<void(Component&)>& fn);

    // Destroys everything (end of the run).
    void Clear();

    // Activation plumbing, used by GameObject::SetActive and Component::SetEnabled.
    void ActivateHierarchy(GameObject& object);
    void DeactivateHierarchy(GameObject& object);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);

    // Runs one lifecycle call with the engine's error policy: an exception is logged with the
    // component and the step named, unless `rethrow` is set (tests).
    static void Guard(const Object* who, const char* step, const std::function<void()>& fn);
    static bool rethrowExceptions;

private:
    template <class T> static T* FindIn(const GameObject& g) {
        if (!g.activeInHierarchy()) return nullptr;
        for (auto& c : g.Components())
            if (auto* t = TypeCast<T>(c.get()))
                if (c->enabled()) return t;
        for (auto& child : g.transform().m_Children)
            if (T* t = FindIn<T>(*child)) return t;
        return nullptr;
    }
    template <class Fn> void RunPhase(Fn&& call, const char* step);
    void MergePending();
    void Compact();
    void Forget(Component& c);
    void DestroyNow(GameObject& object);
    void CallDestroy(GameObject& object);
    void Attach(std::unique_ptr<GameObject> object, Transform* parent);
    void BindScene(GameObject& object);

    std::vector<std::unique_ptr<GameObject>> m_Roots;
    std::vector<Component*> m_Behaviours; // ordered by execution order, then activation
    std::vector<Component*> m_Pending;    // activated while a step was running
    std::vector<Component*> m_PendingSpare;
    std::vector<Component*> m_StartQueue;
    int m_Iterating = 0;
    bool m_Holes = false;
    long m_Serial = 0;

    struct PendingDestroy {
        Ref<GameObject> object;
        Ref<Component> component;
        float at;
    };
    std::vector<PendingDestroy> m_Destroys;
    std::vector<PendingDestroy> m_DueDestroys; // scratch of ProcessDestroys
    std::vector<Component*> m_StartBatch;      // scratch of RunStarts
    float m_Now = 0;
    TemplatePool m_Pool;
    bool m_Clearing = false;

    friend class Component;
    friend class Transform;
};

} // namespace engine
