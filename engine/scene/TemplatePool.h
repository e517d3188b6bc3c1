#pragma once
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/GameObject.h"

namespace engine {

// Copies of templates that a fight spawns again and again (bullets, hit effects, one-shot sounds,
// markers), kept when they are destroyed and handed out again by the next spawn of the same
// template. A copy handed out again is first reset to its template's state, field by field, so it
// starts its life exactly as a new copy would: the same creation, activation and start steps, the
// same positions, timers, colours and particles, and no handle from its last life reaches it.
//
// Only templates made entirely of recyclable components are pooled; a copy whose hierarchy changed
// during its life (a child taken away, a component added or removed) is freed instead of kept.
class TemplatePool {
public:
    // Copies kept per template at most (or as many as are reserved); beyond, destroyed copies are freed.
    static constexpr size_t MaxParkedPerTemplate = 1024;

    TemplatePool();
    ~TemplatePool();
    TemplatePool(const TemplatePool&) = delete;
    TemplatePool& operator=(const TemplatePool&) = delete;

    // A copy of the template `original`, not in any scene and with no lifecycle step run yet: a
    // kept copy reset to the template's state, or a new one.
    std::unique_ptr<GameObject> Take(const GameObject& original);
    // Keeps a destroyed copy handed out by Take (its deactivation and destruction steps have run,
    // and it belongs to no scene). Returns false and leaves `copy` alone when it cannot be kept.
    bool Keep(std::unique_ptr<GameObject>& copy);

    // Whether copies of `original` can be pooled: every component on it is recyclable.
    static bool IsPoolable(const GameObject& original);

    // Room for `copies` more copies of `original` alive at once (a gun's bullets in flight): the
    // copies in being, handed out or kept, are brought up to what all reservations ask for, so the
    // spawns they serve allocate nothing. Undone by Release with the same count when the need ends;
    // the copies stay kept for later reservations. Nothing for a template that cannot be pooled.
    void Reserve(const GameObject& original, size_t copies);
    void Release(const GameObject& original, size_t copies);
    size_t ReservedCount(const GameObject& original) const;
    // Copies of `original` in being: handed out and not yet destroyed, or kept.
    size_t CopyCount(const GameObject& original) const;

    size_t KeptCount(const GameObject& original) const;
    size_t KeptCount() const;
    // Components of the kept copies whose class has the number `classId` (their own, as the scene
    // lists them), and components of kept copies in all: what may join the scene at once.
    size_t KeptComponents(int classId) const;
    size_t KeptComponents() const { return m_KeptComponents; }
    // The largest class number among the kept copies' components, plus one.
    size_t KeptClassBound() const { return m_KeptByClass.size(); }
    // Every kept copy (tests: nothing kept may be visible or playing).
    void ForEachKept(const std::function<void(const GameObject&)>& fn) const;
    // Frees every kept copy.
    void Clear();

private:
    struct Entry {
        Ref<GameObject> original; // the key may be reused by another template once this one is gone
        bool poolable = false;
        std::vector<std::unique_ptr<GameObject>> kept;
        size_t reserved = 0;
        // Copies in being; each copy holds it and counts itself off when it is freed.
        std::shared_ptr<size_t> copies = std::make_shared<size_t>(0);
        // The template's components by class number: (number, how many).
        std::vector<std::pair<int, size_t>> classes;
    };
    std::unique_ptr<GameObject> NewCopy(Entry& e, const GameObject& original);
    Entry& EntryFor(const GameObject& original);
    void Reset(const GameObject& original, GameObject& copy);
    void ResetTree(const GameObject& original, GameObject& copy);
    static bool SameShape(const GameObject& original, const GameObject& copy);
    static void Retire(GameObject& copy);
    static void WarmUp(GameObject& copy);
    static size_t PartCount(const GameObject& original);
    static void CountClasses(const GameObject& original, std::vector<std::pair<int, size_t>>& classes);
    // A copy of `e`'s template joins the kept ones (+1) or leaves them (-1).
    void CountKept(const Entry& e, int change);
    void Forget(Entry& e);

    std::unordered_map<const GameObject*, Entry> m_Entries;
    // Original part -> the copy's matching part, in hierarchy order; kept between resets so they allocate nothing.
    std::vector<std::pair<const Object*, Object*>> m_Remap;
    std::vector<std::pair<const Object*, Object*>> m_Sorted; // the same, by original part
    std::vector<size_t> m_KeptByClass; // by class number
    size_t m_KeptComponents = 0;
};

} // namespace engine
