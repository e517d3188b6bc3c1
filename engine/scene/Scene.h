#pragma once
#include <cstddef>
#include <exception>
#include <functional>
#include <limits>
#include <type_traits>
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
        if constexpr (std::is_base_of_v<Component, T>) return FindFirst<T>([](const T& t) { return t.enabled(); });
        else {
            auto enabled = [](const Component& c) { return c.enabled(); };
            for (auto& root : m_Roots)
                if (T* t = ScanFirst<T>(*root, enabled)) return t;
            return nullptr;
        }
    }
    // Every component of class T on an active object, enabled or not, in hierarchy order.
    template <class T> std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> out;
        if constexpr (std::is_base_of_v<Component, T>) FindAll<T>(out, [](const T&) { return true; });
        else
            for (auto& root : m_Roots) root->GetComponentsInChildren<T>(out, false);
        return out;
    }
    // The first component of class T on an active object that `accept` takes, in hierarchy order
    // (roots in order, an object's components before its children's).
    template <class T, class Accept> T* FindFirst(Accept&& accept) const {
        static_assert(std::is_base_of_v<Component, T>);
        if constexpr (detail::DeclaresType<T>) {
            const std::vector<int>& classes = ClassesOf(T::StaticType());
            if (CountOf(classes) <= ListedSearchLimit) {
                Component* best = nullptr;
                for (int id : classes)
                    for (Component* c : ClassList(id))
                        if (c->gameObject().activeInHierarchy() && accept(*static_cast<const T*>(c)) &&
                            (!best || Precedes(*c, *best)))
                            best = c;
                return static_cast<T*>(best);
            }
        }
        auto test = [&](const Component& c) { return accept(*TypeCast<const T>(&c)); };
        for (auto& root : m_Roots)
            if (T* t = ScanFirst<T>(*root, test)) return t;
        return nullptr;
    }
    // Every component of class T on an active object that `accept` takes, in hierarchy order.
    template <class T, class Accept> void FindAll(std::vector<T*>& out, Accept&& accept) const {
        static_assert(std::is_base_of_v<Component, T>);
        out.clear();
        if constexpr (detail::DeclaresType<T>) {
            const std::vector<int>& classes = ClassesOf(T::StaticType());
            if (CountOf(classes) <= ListedSearchLimit) {
                for (int id : classes)
                    for (Component* c : ClassList(id)) {
                        if (!c->gameObject().activeInHierarchy() || !accept(*static_cast<const T*>(c))) continue;
                        // Few enough to keep in order as they come.
                        size_t at = out.size();
                        while (at > 0 && Precedes(*c, *out[at - 1])) --at;
                        out.insert(out.begin() + static_cast<std::ptrdiff_t>(at), static_cast<T*>(c));
                    }
                return;
            }
        }
        for (auto& root : m_Roots) ScanAll<T>(*root, out, accept);
    }
    GameObject* Find(const std::string& name) const;

    const std::vector<std::unique_ptr<GameObject>>& Roots() const { return m_Roots; }
    const TemplatePool& pool() const { return m_Pool; }
    TemplatePool& pool() { return m_Pool; }

    // Room for `copies` more copies of the template `original` alive at once under `parent` (the
    // roots when null): the pool makes the copies ready, and the scene's lists (by class, by step,
    // the pending, start and destroy lists, the parent's children) grow to hold every kept copy at
    // once, so the spawns this serves, and their destruction, allocate nothing. ReleaseSpawns with
    // the same arguments gives the room back.
    void ReserveSpawns(const GameObject& original, size_t copies, Transform* parent);
    void ReleaseSpawns(const GameObject& original, size_t copies, Transform* parent);
    // Components of class `type` (or derived) in the copies the pool keeps.
    size_t KeptComponents(const TypeInfo& type) const;
    // Told after the scene made room, for the lists kept elsewhere (the physics world's).
    std::function<void(const Scene&)> onRoomMade;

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
    template <class Fn> static void Guard(const Object* who, const char* step, Fn&& fn) {
        if (rethrowExceptions) {
            fn();
            return;
        }
        try {
            fn();
        } catch (const std::exception& e) {
            LogFailure(who, step, e);
        }
    }
    static bool rethrowExceptions;

    // Whether component a comes before b in hierarchy order (both in this scene).
    bool Precedes(const Component& a, const Component& b) const;

private:
    // Clone's walk: each part of `src` (object, transform, components) with its copy's into `map`,
    // and the copied components into `clones`.
    static std::unique_ptr<GameObject> CloneTree(const GameObject& src, std::vector<std::pair<const Object*, Object*>>& map,
                                                 std::vector<Component*>& clones);
    // Searches by class go through the lists of the classes asked for while they hold at most this
    // many components (ordering them costs a walk up the hierarchy each); beyond, the scene is scanned.
    static constexpr size_t ListedSearchLimit = 64;

    // The scans the lists stand in for. Roots are active when they are in the scene and active
    // themselves; below them an inactive object hides its subtree.
    template <class T, class Accept> static T* ScanFirst(const GameObject& root, Accept& accept) {
        if (!root.activeInHierarchy()) return nullptr;
        return ScanFirstBelow<T>(root, accept);
    }
    template <class T, class Accept> static T* ScanFirstBelow(const GameObject& g, Accept& accept) {
        for (auto& c : g.Components())
            if (auto* t = TypeCast<T>(c.get()))
                if (accept(*c)) return t;
        for (auto& child : g.transform().m_Children)
            if (child->activeSelf())
                if (T* t = ScanFirstBelow<T>(*child, accept)) return t;
        return nullptr;
    }
    template <class T, class Accept> static void ScanAll(const GameObject& root, std::vector<T*>& out, Accept& accept) {
        if (!root.activeInHierarchy()) return;
        ScanAllBelow<T>(root, out, accept);
    }
    template <class T, class Accept>
    static void ScanAllBelow(const GameObject& g, std::vector<T*>& out, Accept& accept) {
        for (auto& c : g.Components())
            if (auto* t = TypeCast<T>(c.get()))
                if (accept(*t)) out.push_back(t);
        for (auto& child : g.transform().m_Children)
            if (child->activeSelf()) ScanAllBelow<T>(*child, out, accept);
    }

    // The components the scene drives, ordered by execution order, then activation: every enabled
    // one (focus and pause), and per repeating step the ones that use it. A component keeps its
    // place in each list, so leaving one costs no search; the hole it leaves closes up later, from
    // the first hole on: what comes before keeps its place (the short-lived come last, so most
    // closings touch only the list's tail).
    struct RunList {
        std::vector<Component*> items;
        size_t firstHole = NoHole;
        static constexpr size_t NoHole = static_cast<size_t>(-1);
    };
    enum Step { FixedUpdateStep = 0, UpdateStep = 1, LateUpdateStep = 2, EveryStep = 3 };
    static unsigned char IdleBit(Step s);
    unsigned char IdleSteps(const Component& c) const;
    void NoteIdle(const Component& c);
    template <class Fn> void RunPhase(Step list, Fn&& call, const char* step, unsigned char idleBit);
    void Insert(Component& c);
    void InsertInto(Step list, Component& c);
    void Unlist(Step list, Component& c);
    void MergePending();
    void Compact();
    void Forget(Component& c);
    void DestroyNow(GameObject& object);
    void CallDestroy(GameObject& object);
    void Attach(std::unique_ptr<GameObject> object, Transform* parent);
    void BindScene(GameObject& object);
    static void LogFailure(const Object* who, const char* step, const std::exception& e);
    void MakeRoom();

    // Every component of the scene's objects, listed by its class (active or not, in no order).
    void Register(Component& c);
    void Unregister(Component& c);
    void UnregisterTree(GameObject& object);
    // The numbers of the classes that are `type` or derive from it.
    const std::vector<int>& ClassesOf(const TypeInfo& type) const;
    size_t CountOf(const std::vector<int>& classes) const;
    const std::vector<Component*>& ClassList(int id) const {
        static const std::vector<Component*> none;
        return static_cast<size_t>(id) < m_ByClass.size() ? m_ByClass[static_cast<size_t>(id)] : none;
    }

    std::vector<std::unique_ptr<GameObject>> m_Roots;
    std::vector<Component*> m_Pending;    // activated while a step was running
    std::vector<Component*> m_PendingSpare;
    std::vector<Component*> m_StartQueue;
    RunList m_Lists[4]; // by Step
    std::vector<unsigned char> m_IdleByClass; // by class number: the steps the class leaves alone
    int m_Iterating = 0;
    long m_Serial = 0;

    std::vector<std::vector<Component*>> m_ByClass; // by class number
    struct ClassSet {
        size_t scanned = 0; // classes numbered so far that were tested
        std::vector<int> ids;
    };
    mutable std::vector<ClassSet> m_ClassSets; // by the number of the class asked for
    mutable std::vector<const GameObject*> m_PathA, m_PathB;

    struct PendingDestroy {
        Ref<GameObject> object;
        Ref<Component> component;
        float at;
        unsigned long serial; // the order they were asked for, which is the order they go in
    };
    // The first due on top (the earliest time, then the first asked for), so a frame looks at the
    // due ones only, however many wait for later.
    static bool DueLater(const PendingDestroy& a, const PendingDestroy& b) {
        return a.at > b.at || (a.at == b.at && a.serial > b.serial);
    }
    void Schedule(PendingDestroy d);
    std::vector<PendingDestroy> m_Destroys; // a heap by DueLater
    std::vector<PendingDestroy> m_DueDestroys; // scratch of ProcessDestroys
    unsigned long m_DestroySerial = 0;
    float m_NextDestroy = std::numeric_limits<float>::infinity(); // the first due of m_Destroys
    unsigned long m_Disables = 0; // components disabled so far
    std::vector<Component*> m_StartBatch;      // scratch of RunStarts
    float m_Now = 0;
    // Copies claimed to live under a parent: its children list keeps room for them.
    struct ChildRoom {
        Ref<GameObject> holder; // null for the roots
        bool atRoot = false;
        size_t copies = 0;
    };
    std::vector<ChildRoom> m_ChildRooms;
    TemplatePool m_Pool;
    bool m_Clearing = false;

    friend class Component;
    friend class Transform;
    friend class GameObject;
};

} // namespace engine
