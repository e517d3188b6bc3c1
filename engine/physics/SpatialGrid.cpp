/*
 * Sorts boxes on the x–z plane into a hash of square cells, where each item owns a fixed run of
 * nodes threaded through doubly linked bucket lists. Set works out the cells a box covers and
 * links its nodes there, or puts the id on the aside list; Detach undoes either before a move or a
 * removal. Grow sizes the per-item buffers together and must run before an id is used as an index.
 */
#include "engine/physics/SpatialGrid.h"

#include <algorithm>

namespace engine {

SpatialGrid::SpatialGrid(float cellSize) { SetCellSize(cellSize); }

void SpatialGrid::SetCellSize(float size) {
    if (!(size > 0) || !std::isfinite(size) || size == m_CellSize) return;
    m_CellSize = size;
    m_InvCell = 1.0f / size;
    for (uint32_t id = 0; id < m_Items.size(); ++id) {
        const Item it = m_Items[id];
        // Unlink goes by the cells stored in the nodes, so the old links still come out right
        // although m_InvCell has already changed.
        if (it.where != Where::None) Set(id, it.minX, it.minZ, it.maxX, it.maxZ);
    }
}

void SpatialGrid::Grow(uint32_t id) {
    if (id < m_Items.size()) return;
    // Ids may skip ahead: with 10 slots, id 10 grows them to 20 and id 50 to 51.
    size_t n = std::max<size_t>(static_cast<size_t>(id) + 1, m_Items.size() * 2);
    m_Items.resize(n);
    m_Stamps.resize(n, 0);
    m_Nodes.resize(n * MaxNodes);
    // A query may answer with every item, and every item may lie aside.
    m_Found.reserve(n);
    m_Aside.reserve(n);
    // Few cells sharing a bucket: a query walks several cells, and a shared one costs a miss.
    size_t buckets = 64;
    while (buckets < n * 8) buckets *= 2;
    // Bucket masks with the size minus one, so it must stay a power of two: 20 slots ask for 160
    // buckets and get 256.
    if (buckets != m_Heads.size()) Rehash(buckets);
}

void SpatialGrid::Rehash(size_t buckets) {
    m_Heads.assign(buckets, NoNode);
    for (uint32_t id = 0; id < m_Items.size(); ++id) {
        const Item& it = m_Items[id];
        if (it.where != Where::Cells) continue;
        uint32_t node = id * MaxNodes;
        for (int32_t ix = it.ix0; ix <= it.ix1; ++ix)
            for (int32_t iz = it.iz0; iz <= it.iz1; ++iz) Link(node++, ix, iz);
    }
}

void SpatialGrid::Link(uint32_t node, int32_t ix, int32_t iz) {
    Node& n = m_Nodes[node];
    n.ix = ix;
    n.iz = iz;
    int32_t& head = m_Heads[Bucket(ix, iz)];
    n.prev = NoNode;
    n.next = head;
    if (head != NoNode) m_Nodes[static_cast<size_t>(head)].prev = static_cast<int32_t>(node);
    head = static_cast<int32_t>(node);
}

void SpatialGrid::Unlink(uint32_t node) {
    Node& n = m_Nodes[node];
    if (n.prev != NoNode) m_Nodes[static_cast<size_t>(n.prev)].next = n.next;
    else m_Heads[Bucket(n.ix, n.iz)] = n.next;
    if (n.next != NoNode) m_Nodes[static_cast<size_t>(n.next)].prev = n.prev;
    n.next = n.prev = NoNode;
}

void SpatialGrid::Detach(uint32_t id) {
    Item& it = m_Items[id];
    if (it.where == Where::Cells) {
        uint32_t node = id * MaxNodes;
        for (int32_t ix = it.ix0; ix <= it.ix1; ++ix)
            for (int32_t iz = it.iz0; iz <= it.iz1; ++iz) Unlink(node++);
    } else if (it.where == Where::Aside) {
        // The last id fills the gap: dropping 4 from 4, 7, 9 leaves 9, 7, and item 9 now has
        // asideAt 0.
        uint32_t last = m_Aside.back();
        m_Aside[it.asideAt] = last;
        m_Items[last].asideAt = it.asideAt;
        m_Aside.pop_back();
    }
    if (it.where != Where::None) --m_Count;
    it.where = Where::None;
}

void SpatialGrid::Set(uint32_t id, float minX, float minZ, float maxX, float maxZ) {
    Grow(id);
    Item& it = m_Items[id];
    int32_t ix0, iz0, ix1, iz1;
    // With 16-unit cells, x from 10 to 20 covers cells 0 and 1, but 10 to 40 reaches cell 2 and
    // goes aside, as does a NaN bound. The indices are all set only when this is true.
    const bool inCells = CellOf(minX, ix0) && CellOf(minZ, iz0) && CellOf(maxX, ix1) && CellOf(maxZ, iz1) &&
                         ix1 >= ix0 && iz1 >= iz0 && ix1 - ix0 < 2 && iz1 - iz0 < 2;
    // A point that stays in its cell only needs its bounds updated.
    if (inCells && it.where == Where::Cells && it.ix0 == ix0 && it.iz0 == iz0 && it.ix1 == ix1 && it.iz1 == iz1) {
        it.minX = minX, it.minZ = minZ, it.maxX = maxX, it.maxZ = maxZ;
        return;
    }
    Detach(id);
    it.minX = minX, it.minZ = minZ, it.maxX = maxX, it.maxZ = maxZ;
    ++m_Count;
    if (inCells) {
        it.where = Where::Cells;
        it.ix0 = ix0, it.iz0 = iz0, it.ix1 = ix1, it.iz1 = iz1;
        uint32_t node = id * MaxNodes;
        for (int32_t ix = ix0; ix <= ix1; ++ix)
            for (int32_t iz = iz0; iz <= iz1; ++iz) Link(node++, ix, iz);
    } else {
        it.where = Where::Aside;
        it.asideAt = static_cast<uint32_t>(m_Aside.size());
        m_Aside.push_back(id);
    }
}

void SpatialGrid::Remove(uint32_t id) {
    if (Contains(id)) Detach(id);
}

void SpatialGrid::Clear() {
    // The nodes keep their old links, which Link overwrites on the next placement.
    for (uint32_t id = 0; id < m_Items.size(); ++id) m_Items[id].where = Where::None;
    std::fill(m_Heads.begin(), m_Heads.end(), NoNode);
    m_Aside.clear();
    m_Count = 0;
}

void SpatialGrid::NextStamp() {
    if (++m_Stamp == 0) {
        // After the counter wraps, old stamps could equal a new one and hide items from a walk, so
        // all go back to 0, a value no walk uses.
        std::fill(m_Stamps.begin(), m_Stamps.end(), 0);
        m_Stamp = 1;
    }
}

const std::vector<uint32_t>& SpatialGrid::Query(float x, float z, float radius) {
    std::vector<uint32_t>& out = m_Found;
    out.clear();
    VisitWithin(x, z, radius, [&out](uint32_t id) { out.push_back(id); });
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace engine
