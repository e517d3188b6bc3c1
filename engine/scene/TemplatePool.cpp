/*
 * Recycles copies of template hierarchies so that repeated spawns reuse objects. Take hands out a
 * kept copy after Reset has rewritten it from the template, or clones a new one; Keep retires a
 * destroyed copy and parks it for the next Take, and Reserve clones ahead of need. There is one
 * entry per template address, and since an address can be reused, an entry counts only while its
 * Ref still gives that address. The per-class totals must follow the kept lists, so a push or pop
 * goes with a CountKept call.
 */
#include "engine/scene/TemplatePool.h"

#include <algorithm>

#include "engine/scene/RemapReflector.h"
#include "engine/scene/Scene.h"

namespace engine {

TemplatePool::TemplatePool() = default;
TemplatePool::~TemplatePool() = default;

void TemplatePool::CountClasses(const GameObject& original, std::vector<std::pair<int, size_t>>& classes) {
    for (auto& c : original.Components()) {
        const int id = c->GetType().Id();
        auto it = std::find_if(classes.begin(), classes.end(), [id](const auto& p) { return p.first == id; });
        if (it != classes.end()) ++it->second;
        else classes.emplace_back(id, 1);
    }
    for (size_t i = 0; i < original.transform().childCount(); ++i)
        CountClasses(original.transform().GetChild(i).gameObject(), classes);
}

// Books a whole copy from its template's class list, which holds because Keep admits only copies
// of the template's shape. With classes (3, 2) and (5, 1), a joining copy adds 2 to slot 3, 1 to
// slot 5 and 3 to the total.
void TemplatePool::CountKept(const Entry& e, int change) {
    for (const auto& [id, n] : e.classes) {
        const size_t at = static_cast<size_t>(id);
        if (at >= m_KeptByClass.size()) m_KeptByClass.resize(at + 1, 0);
        if (change > 0) {
            m_KeptByClass[at] += n;
            m_KeptComponents += n;
        } else {
            m_KeptByClass[at] -= n;
            m_KeptComponents -= n;
        }
    }
}

// Takes the kept copies out of the totals before freeing them. It reads e.classes, so it must run
// before the entry is overwritten.
void TemplatePool::Forget(Entry& e) {
    for (size_t i = 0; i < e.kept.size(); ++i) CountKept(e, -1);
    e.kept.clear();
}

size_t TemplatePool::KeptComponents(int classId) const {
    const size_t at = static_cast<size_t>(classId);
    return classId >= 0 && at < m_KeptByClass.size() ? m_KeptByClass[at] : 0;
}

bool TemplatePool::IsPoolable(const GameObject& original) {
    for (auto& c : original.Components())
        if (!c->IsRecyclable()) return false;
    for (size_t i = 0; i < original.transform().childCount(); ++i)
        if (!IsPoolable(original.transform().GetChild(i).gameObject())) return false;
    return true;
}

// Finds or makes the template's entry. A fresh entry has an empty Ref, so it is filled in the same
// way as one whose address was reused. Poolability and class counts are worked out once here and
// reused while the entry stands.
TemplatePool::Entry& TemplatePool::EntryFor(const GameObject& original) {
    Entry& e = m_Entries[&original];
    if (e.original.get() != &original) {
        // A new template, or another one now at the address of a template that is gone. The copies
        // of the old one still about count themselves off an old counter.
        Forget(e);
        e = Entry{};
        e.original = Ref<GameObject>(const_cast<GameObject*>(&original));
        e.poolable = IsPoolable(original);
        if (e.poolable) CountClasses(original, e.classes);
    }
    return e;
}

std::unique_ptr<GameObject> TemplatePool::NewCopy(Entry& e, const GameObject& original) {
    std::unique_ptr<GameObject> copy = Scene::Clone(original);
    copy->m_SpawnedFrom = &original;
    copy->m_PoolCopies = e.copies;
    ++*e.copies;
    return copy;
}

void TemplatePool::Reserve(const GameObject& original, size_t copies) {
    if (!original.IsTemplate()) return;
    Entry& e = EntryFor(original);
    if (!e.poolable) return;
    e.reserved += copies;
    // Parking copies up to the reserved number must not make the list grow during play.
    e.kept.reserve(e.reserved);
    // Room for the reset of a copy of this template, whose parts are looked up by the template's.
    m_Remap.reserve(PartCount(original));
    m_Sorted.reserve(m_Remap.capacity());
    // Copies handed out count too: with 3 out, 1 kept and 10 reserved in all, six are made.
    while (*e.copies < e.reserved) {
        std::unique_ptr<GameObject> copy = NewCopy(e, original);
        WarmUp(*copy);
        e.kept.push_back(std::move(copy));
        CountKept(e, +1);
    }
}

// Lowers the claim only, stopping at zero. No copy is freed here, though Keep's limit may fall
// with it.
void TemplatePool::Release(const GameObject& original, size_t copies) {
    auto it = m_Entries.find(&original);
    if (it == m_Entries.end() || it->second.original.get() != &original) return;
    size_t& reserved = it->second.reserved;
    reserved -= std::min(reserved, copies);
}

size_t TemplatePool::ReservedCount(const GameObject& original) const {
    auto it = m_Entries.find(&original);
    return it != m_Entries.end() && it->second.original.get() == &original ? it->second.reserved : 0;
}

size_t TemplatePool::CopyCount(const GameObject& original) const {
    auto it = m_Entries.find(&original);
    return it != m_Entries.end() && it->second.original.get() == &original ? *it->second.copies : 0;
}

// Matches the pairs ResetTree records: an object with 3 components and a child with 1 gives (2 +
// 3) + (2 + 1) = 8.
size_t TemplatePool::PartCount(const GameObject& original) {
    size_t n = 2 + original.Components().size(); // the object, its transform, its components
    for (size_t i = 0; i < original.transform().childCount(); ++i)
        n += PartCount(original.transform().GetChild(i).gameObject());
    return n;
}

void TemplatePool::WarmUp(GameObject& copy) {
    for (auto& c : copy.m_Components) c->WarmUp();
    for (auto& child : copy.m_Transform.m_Children) WarmUp(*child);
}

std::unique_ptr<GameObject> TemplatePool::Take(const GameObject& original) {
    Entry& e = EntryFor(original);
    if (!e.poolable) return Scene::Clone(original);
    if (e.kept.empty()) return NewCopy(e, original);
    std::unique_ptr<GameObject> copy = std::move(e.kept.back());
    e.kept.pop_back();
    CountKept(e, -1);
    Reset(original, *copy);
    return copy;
}

// ResetTree pairs components and children by index, so number, order and type must match at every
// level. Types are compared by the address of their TypeInfo.
bool TemplatePool::SameShape(const GameObject& original, const GameObject& copy) {
    const auto& oc = original.Components();
    const auto& cc = copy.Components();
    if (oc.size() != cc.size()) return false;
    for (size_t i = 0; i < oc.size(); ++i)
        if (&oc[i]->GetType() != &cc[i]->GetType()) return false;
    const Transform& ot = original.transform();
    const Transform& ct = copy.transform();
    if (ot.childCount() != ct.childCount()) return false;
    for (size_t i = 0; i < ot.childCount(); ++i)
        if (!SameShape(ot.GetChild(i).gameObject(), ct.GetChild(i).gameObject())) return false;
    return true;
}

void TemplatePool::Retire(GameObject& copy) {
    // The transform shares its object's life. What watches it hears that it is gone, as for a
    // destroyed one.
    copy.Retire();
    // Reads the head afresh each time round, since Unwatch takes it off the list. Unlinking comes
    // before the call, as TransformGone promises its watchers.
    while (TransformWatch* w = copy.m_Transform.m_Watches) {
        Transform::Unwatch(*w);
        w->watcher->TransformGone(w->key);
    }
    copy.m_Scene = nullptr;
    for (auto& c : copy.m_Components) c->Retire();
    for (auto& child : copy.m_Transform.m_Children) Retire(*child);
}

bool TemplatePool::Keep(std::unique_ptr<GameObject>& copy) {
    if (!copy || !copy->m_SpawnedFrom) return false;
    auto it = m_Entries.find(copy->m_SpawnedFrom);
    if (it == m_Entries.end()) return false;
    Entry& e = it->second;
    // The template went away, or the copy no longer has its template's shape.
    if (e.original.get() != copy->m_SpawnedFrom || !e.poolable) return false;
    // The shape test dereferences m_SpawnedFrom, so it has to follow the check that the template
    // is still there. The larger limit wins: 1500 reserved allows 1500 kept, 200 reserved still
    // allows 1024.
    if (e.kept.size() >= std::max(MaxParkedPerTemplate, e.reserved) || !SameShape(*copy->m_SpawnedFrom, *copy))
        return false;
    Retire(*copy);
    copy->m_Transform.m_Parent = nullptr;
    GameObject::NoteStructureEdit(*copy);
    // Ownership moves only here, past the last refusal; until then the caller's pointer is
    // untouched.
    e.kept.push_back(std::move(copy));
    CountKept(e, +1);
    return true;
}

void TemplatePool::ResetTree(const GameObject& original, GameObject& copy) {
    copy.Revive();
    copy.name = original.name;
    copy.m_Transform.name = original.m_Transform.name;
    copy.layer = original.layer;
    copy.m_ActiveSelf = original.m_ActiveSelf;
    copy.m_DestroyScheduled = false;
    Transform& t = copy.m_Transform;
    const Transform& o = original.m_Transform;
    // The pose fields are written directly, not through the setters, so no pose write is counted
    // and no watcher is called. MarkStale is what drops the world values worked out in the last
    // life.
    t.MarkStale();
    t.m_LocalPosition = o.m_LocalPosition;
    t.m_LocalRotation = o.m_LocalRotation;
    t.m_LocalScale = o.m_LocalScale;
    m_Remap.emplace_back(&original, &copy);
    m_Remap.emplace_back(&o, &t);
    for (size_t i = 0; i < copy.m_Components.size(); ++i) {
        Component& c = *copy.m_Components[i];
        const Component& from = *original.m_Components[i];
        c.Revive();
        c.ResetFrom(from);
        // As a new copy: no lifecycle step has run yet.
        c.m_Enabled = from.m_Enabled;
        c.m_Awoken = false;
        c.m_EnabledState = false;
        c.m_Started = false;
        c.m_EnableSerial = 0;
        c.m_QuietSteps = 0;
        m_Remap.emplace_back(&from, &c);
    }
    for (size_t i = 0; i < t.m_Children.size(); ++i) ResetTree(*o.m_Children[i], *t.m_Children[i]);
}

void TemplatePool::Reset(const GameObject& original, GameObject& copy) {
    m_Remap.clear();
    // The whole tree is recorded before any handle is looked up, since a part may point to one
    // that comes later in the hierarchy.
    ResetTree(original, copy);
    // Handles into the template (a child effect, a sibling component) now point into the copy. Many
    // templates hold none: the parts are sorted for the lookup at the first handle met, in a copy of
    // the list, which is being walked.
    bool sorted = false;
    auto lookup = [this, &sorted](Object* o) -> Object* {
        if (!sorted) {
            m_Sorted.assign(m_Remap.begin(), m_Remap.end());
            std::sort(m_Sorted.begin(), m_Sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
            sorted = true;
        }
        auto it = std::lower_bound(m_Sorted.begin(), m_Sorted.end(), static_cast<const Object*>(o),
                                   [](const auto& entry, const Object* key) { return entry.first < key; });
        // lower_bound gives the first entry not below the key, which may be another object: with
        // parts at 10, 20 and 30, a search for 25 lands on 30. Null then says that the object is
        // no part of the template.
        return it != m_Sorted.end() && it->first == o ? it->second : nullptr;
    };
    RemapReflector remap(lookup);
    for (auto& entry : m_Remap) entry.second->Reflect(remap);
}

size_t TemplatePool::KeptCount(const GameObject& original) const {
    auto it = m_Entries.find(&original);
    return it != m_Entries.end() && it->second.original.get() == &original ? it->second.kept.size() : 0;
}

size_t TemplatePool::KeptCount() const {
    size_t n = 0;
    for (auto& [key, e] : m_Entries) n += e.kept.size();
    return n;
}

void TemplatePool::ForEachKept(const std::function<void(const GameObject&)>& fn) const {
    for (auto& [key, e] : m_Entries)
        for (auto& copy : e.kept) fn(*copy);
}

void TemplatePool::Clear() {
    // Reservations and counters go with the entries; copies still handed out keep their old
    // counter alive through m_PoolCopies.
    m_Entries.clear();
    m_KeptByClass.clear();
    m_KeptComponents = 0;
}

} // namespace engine
