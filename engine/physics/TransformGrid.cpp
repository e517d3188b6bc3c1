/*
 * Turns change notices from transforms into a short list of grid items to place again. Link
 * watches each tracked transform and its ancestors; a notice then only marks items dirty or asks
 * for a relink, and Fresh does the work when the grid is next wanted. An entry's dirty flag and
 * its presence in m_Dirty go together, so an item is queued once however often it moves.
 */
#include "engine/physics/TransformGrid.h"

#include <algorithm>

namespace engine {

TransformGrid::~TransformGrid() { Untrack(); }

void TransformGrid::Untrack() {
    for (Entry& e : m_Entries) Transform::Unwatch(e.watch);
    for (Ancestor& a : m_Ancestors) Transform::Unwatch(a.watch);
    m_Entries.clear();
    m_Ancestors.clear();
    m_AncestorItems.clear();
    m_Dirty.clear();
    m_Grid.Clear();
    m_Relink = false;
}

void TransformGrid::Link() {
    // Watches are taken back before m_Ancestors is resized below, since that can move or destroy
    // the elements that hold them.
    for (Entry& e : m_Entries) Transform::Unwatch(e.watch);
    for (Ancestor& a : m_Ancestors) Transform::Unwatch(a.watch);
    m_Pairs.clear();
    m_Dirty.clear();
    m_Grid.Clear();
    for (uint32_t i = 0; i < m_Entries.size(); ++i) {
        Entry& e = m_Entries[i];
        e.dirty = false;
        if (!e.transform) continue;
        e.watch.watcher = this;
        e.watch.key = i;
        e.transform->Watch(e.watch);
        e.parent = e.transform->parent();
        for (Transform* a = e.parent; a; a = a->parent()) m_Pairs.emplace_back(a, i);
        MarkDirty(i);
    }
    // Items grouped by ancestor: siblings share one watch on each of their holders.
    std::sort(m_Pairs.begin(), m_Pairs.end());
    // If items 0 and 1 share parent P and grandparent G, the four sorted pairs make two ancestors,
    // with first 0 and 2 and count 2 each.
    m_AncestorItems.resize(m_Pairs.size());
    size_t distinct = 0;
    for (size_t k = 0; k < m_Pairs.size(); ++k)
        if (k == 0 || m_Pairs[k].first != m_Pairs[k - 1].first) ++distinct;
    m_Ancestors.resize(distinct);
    size_t at = 0;
    for (size_t k = 0; k < m_Pairs.size(); ++k) {
        if (k == 0 || m_Pairs[k].first != m_Pairs[k - 1].first) {
            Ancestor& a = m_Ancestors[at++];
            a.first = static_cast<uint32_t>(k);
            a.count = 0;
            a.parent = m_Pairs[k].first->parent();
            a.watch.watcher = this;
            // The top bit tells an ancestor's index from an item's: ancestor 3 has the key
            // 0x80000003.
            a.watch.key = AncestorKey | static_cast<uint32_t>(at - 1);
            m_Pairs[k].first->Watch(a.watch);
        }
        m_AncestorItems[k] = m_Pairs[k].second;
        ++m_Ancestors[at - 1].count;
    }
    m_Relink = false;
}

void TransformGrid::MarkDirty(uint32_t i) {
    Entry& e = m_Entries[i];
    if (e.dirty) return;
    e.dirty = true;
    m_Dirty.push_back(i);
}

void TransformGrid::TransformChanged(uint32_t key) {
    if (key & AncestorKey) {
        const Ancestor& a = m_Ancestors[key & ~AncestorKey];
        // A changed parent makes the watched chain out of date. Only the flag is set here, so
        // several such changes before the next Fresh cost one Link.
        if (a.watch.target && a.watch.target->parent() != a.parent) m_Relink = true;
        for (uint32_t k = a.first; k < a.first + a.count; ++k) MarkDirty(m_AncestorItems[k]);
        return;
    }
    Entry& e = m_Entries[key];
    if (e.transform && e.transform->parent() != e.parent) m_Relink = true;
    MarkDirty(key);
}

void TransformGrid::TransformGone(uint32_t key) {
    if (key & AncestorKey) {
        const Ancestor& a = m_Ancestors[key & ~AncestorKey];
        for (uint32_t k = a.first; k < a.first + a.count; ++k) MarkDirty(m_AncestorItems[k]);
        return;
    }
    // Cleared so that Fresh removes the item instead of reading its position; the other items keep
    // their numbers.
    m_Entries[key].transform = nullptr;
    MarkDirty(key);
}

void TransformGrid::Place(SpatialGrid& grid, uint32_t i, const Transform& t) {
    Vector3 p = t.position();
    grid.SetPoint(i, p.x, p.z);
}

SpatialGrid& TransformGrid::Fresh() {
    // Comes first because Link empties m_Dirty and refills it with every item that still has a
    // transform.
    if (m_Relink) Link();
    for (uint32_t i : m_Dirty) {
        Entry& e = m_Entries[i];
        e.dirty = false;
        if (e.transform) Place(m_Grid, i, *e.transform);
        else m_Grid.Remove(i);
    }
    m_Dirty.clear();
    return m_Grid;
}

} // namespace engine
