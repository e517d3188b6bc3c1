#pragma once
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace engine {

// Items on the x–z plane sorted into square cells, to find what lies near a point without looking
// at every item. The caller numbers its items (their places in its own list) and gives each its x–z
// bounds; queries answer with those numbers, so a caller that settles ties by the lowest number gets
// exactly what a scan of its whole list gives. An item that spans more than two cells a side, or lies
// beyond the cells' reach, is kept aside and offered to every query. Once the buffers have grown to
// the largest number placed, nothing allocates.
class SpatialGrid {
public:
    explicit SpatialGrid(float cellSize = 16.0f);

    float cellSize() const { return m_CellSize; }
    // Changes the cell size (a positive, finite one); the items stay.
    void SetCellSize(float size);

    // Places item `id` with its bounds [minX, maxX] × [minZ, maxZ], or moves it there.
    void Set(uint32_t id, float minX, float minZ, float maxX, float maxZ);
    void SetPoint(uint32_t id, float x, float z) { Set(id, x, z, x, z); }
    void Remove(uint32_t id);
    // Removes every item; the buffers stay.
    void Clear();
    bool Contains(uint32_t id) const { return id < m_Items.size() && m_Items[id].where != Where::None; }
    size_t size() const { return m_Count; }

    // The items whose bounds come within `radius` of (x, z) (touching counts), in ascending number.
    // Items with bounds that are not numbers are always included. The list is the grid's own and
    // holds until the next query.
    const std::vector<uint32_t>& Query(float x, float z, float radius);
    // The same items offered to `visit(id)` one by one, each once, in no particular order: for a
    // caller that settles ties by number itself and needs no list.
    template <class Visit> void VisitWithin(float x, float z, float radius, Visit&& visit);

    // Offers every item to `visit(id)` once, nearest cells first. `visit` returns the distance from
    // (x, z) beyond which nothing more interests it; the walk ends once every item not yet offered
    // lies farther than that. Items within a ring of cells come in no particular order, so `visit`
    // settles ties by number itself.
    template <class Visit> void VisitNearest(float x, float z, Visit&& visit);

private:
    enum class Where : uint8_t { None, Cells, Aside };
    struct Item {
        float minX = 0, minZ = 0, maxX = 0, maxZ = 0;
        int32_t ix0 = 0, iz0 = 0, ix1 = 0, iz1 = 0;
        Where where = Where::None;
        uint32_t asideAt = 0;
    };
    // Each item owns MaxNodes nodes (one per cell it covers); node n belongs to item n / MaxNodes.
    static constexpr uint32_t MaxNodes = 4;
    static constexpr int32_t Reach = 1 << 20; // cells either side of the origin
    static constexpr int32_t NoNode = -1;
    struct Node {
        int32_t next = NoNode, prev = NoNode;
        int32_t ix = 0, iz = 0;
    };

    void Grow(uint32_t id);
    void Rehash(size_t buckets);
    size_t Bucket(int32_t ix, int32_t iz) const;
    void Link(uint32_t node, int32_t ix, int32_t iz);
    void Unlink(uint32_t node);
    void Detach(uint32_t id);
    bool CellOf(float v, int32_t& cell) const;
    // Marks `id` as offered in the current walk; false if it had been already.
    bool Stamp(uint32_t id);
    void NextStamp();
    bool WithinRadius(const Item& it, float x, float z, float radius) const;

    float m_CellSize = 16.0f;
    float m_InvCell = 1.0f / 16.0f;
    size_t m_Count = 0;
    std::vector<Item> m_Items;
    std::vector<Node> m_Nodes;
    std::vector<int32_t> m_Heads;
    std::vector<uint32_t> m_Aside;
    std::vector<uint32_t> m_Stamps;
    std::vector<uint32_t> m_Found;
    uint32_t m_Stamp = 0;
};

// The small steps of every walk, here so that the walks below are compiled with them.
inline bool SpatialGrid::CellOf(float v, int32_t& cell) const {
    float c = std::floor(v * m_InvCell);
    if (!(c >= -static_cast<float>(Reach) && c <= static_cast<float>(Reach))) return false; // far out, or NaN
    cell = static_cast<int32_t>(c);
    return true;
}

inline size_t SpatialGrid::Bucket(int32_t ix, int32_t iz) const {
    uint32_t h = static_cast<uint32_t>(ix) * 73856093u ^ static_cast<uint32_t>(iz) * 19349663u;
    h ^= h >> 15;
    return h & (m_Heads.size() - 1);
}

inline bool SpatialGrid::Stamp(uint32_t id) {
    if (m_Stamps[id] == m_Stamp) return false;
    m_Stamps[id] = m_Stamp;
    return true;
}

inline bool SpatialGrid::WithinRadius(const Item& it, float x, float z, float radius) const {
    // The larger of two, or the one that is a number (as std::fmax, which is a library call here).
    auto larger = [](float a, float b) { return a > b || b != b ? a : b; };
    float dx = larger(larger(it.minX - x, x - it.maxX), 0.0f);
    float dz = larger(larger(it.minZ - z, z - it.maxZ), 0.0f);
    return !(dx * dx + dz * dz > radius * radius); // bounds that are not numbers are kept
}

template <class Visit> void SpatialGrid::VisitWithin(float x, float z, float radius, Visit&& visit) {
    if (m_Count == 0) return;
    // The cells looked at reach a little past the radius, so rounding never leaves one out.
    const float reach = radius + (std::fabs(x) + std::fabs(z) + radius) * 1e-6f + m_CellSize * 1e-4f;
    int32_t ix0, iz0, ix1, iz1;
    const bool inCells = CellOf(x - reach, ix0) && CellOf(z - reach, iz0) && CellOf(x + reach, ix1) &&
                         CellOf(z + reach, iz1);
    const double cells = inCells ? (static_cast<double>(ix1) - ix0 + 1) * (static_cast<double>(iz1) - iz0 + 1) : 0;
    if (!inCells || cells > static_cast<double>(4 * m_Count + 64)) {
        for (uint32_t id = 0; id < m_Items.size(); ++id)
            if (m_Items[id].where != Where::None && WithinRadius(m_Items[id], x, z, radius)) visit(id);
        return;
    }
    // An item in a single cell is met once; only one that spans cells needs its stamp.
    NextStamp();
    for (uint32_t id : m_Aside)
        if (WithinRadius(m_Items[id], x, z, radius)) visit(id);
    for (int32_t ix = ix0; ix <= ix1; ++ix)
        for (int32_t iz = iz0; iz <= iz1; ++iz)
            for (int32_t n = m_Heads[Bucket(ix, iz)]; n != NoNode; n = m_Nodes[static_cast<size_t>(n)].next) {
                const Node& node = m_Nodes[static_cast<size_t>(n)];
                if (node.ix != ix || node.iz != iz) continue;
                const uint32_t id = static_cast<uint32_t>(n) / MaxNodes;
                const Item& it = m_Items[id];
                const bool single = it.ix0 == it.ix1 && it.iz0 == it.iz1;
                if ((single || Stamp(id)) && WithinRadius(it, x, z, radius)) visit(id);
            }
}

template <class Visit> void SpatialGrid::VisitNearest(float x, float z, Visit&& visit) {
    NextStamp();
    float limit = std::numeric_limits<float>::infinity();
    size_t offered = 0;
    for (uint32_t id : m_Aside)
        if (Stamp(id)) {
            limit = visit(id);
            ++offered;
        }
    int32_t cx = 0, cz = 0;
    const bool inReach = CellOf(x, cx) && CellOf(z, cz);
    // Walking rings of empty cells costs more than offering everything left: past this many cells
    // the rest is offered in number order.
    const size_t cellBudget = 4 * m_Count + 64;
    size_t cellsWalked = 0;
    if (inReach) {
        const float fx = x - static_cast<float>(cx) * m_CellSize, fz = z - static_cast<float>(cz) * m_CellSize;
        const float inner = std::fmin(std::fmin(fx, m_CellSize - fx), std::fmin(fz, m_CellSize - fz));
        // Cells are found by rounding: allow for it near the borders.
        const float slack = m_CellSize * 1e-3f + (std::fabs(x) + std::fabs(z)) * 1e-6f;
        for (int32_t r = 0; offered < m_Count; ++r) {
            const size_t ringCells = r == 0 ? 1 : static_cast<size_t>(8 * r);
            if (cellsWalked + ringCells > cellBudget) break;
            cellsWalked += ringCells;
            auto cell = [&](int32_t ix, int32_t iz) {
                for (int32_t n = m_Heads[Bucket(ix, iz)]; n != NoNode; n = m_Nodes[static_cast<size_t>(n)].next) {
                    const Node& node = m_Nodes[static_cast<size_t>(n)];
                    if (node.ix != ix || node.iz != iz) continue;
                    uint32_t id = static_cast<uint32_t>(n) / MaxNodes;
                    if (Stamp(id)) {
                        limit = visit(id);
                        ++offered;
                    }
                }
            };
            if (r == 0) cell(cx, cz);
            else {
                for (int32_t ix = cx - r; ix <= cx + r; ++ix) {
                    cell(ix, cz - r);
                    cell(ix, cz + r);
                }
                for (int32_t iz = cz - r + 1; iz <= cz + r - 1; ++iz) {
                    cell(cx - r, iz);
                    cell(cx + r, iz);
                }
            }
            // Whatever was not offered lies outside this block of cells.
            const float reached = static_cast<float>(r) * m_CellSize;
            const float beyond = reached + inner - slack - reached * 1e-6f;
            if (beyond > limit) return;
        }
    }
    for (uint32_t id = 0; id < m_Items.size() && offered < m_Count; ++id)
        if (m_Items[id].where != Where::None && Stamp(id)) {
            limit = visit(id);
            ++offered;
        }
}

} // namespace engine
