#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/physics/SpatialGrid.h"
#include "engine/scene/Transform.h"

namespace engine {

// A SpatialGrid over a caller's list of transforms (item i is the list's i-th), kept current by
// watching them and their ancestors: Fresh() first re-reads only what moved since the last call, so
// queries see the live scene however it got there (a flight step, a placement by hand, a new
// parent). The caller hands the list over again with Track whenever its list changes.
class TransformGrid : private TransformWatcher {
public:
    explicit TransformGrid(float cellSize = 16.0f) : m_Grid(cellSize) {}
    virtual ~TransformGrid();
    TransformGrid(const TransformGrid&) = delete;
    TransformGrid& operator=(const TransformGrid&) = delete;

    // Takes `count` transforms, `transformOf(i)` giving the i-th (null for an item left out).
    template <class TransformOf> void Track(size_t count, TransformOf&& transformOf) {
        Untrack();
        m_Entries.resize(count);
        for (size_t i = 0; i < count; ++i) m_Entries[i].transform = transformOf(i);
        Link();
    }
    // Drops every transform.
    void Untrack();
    size_t tracked() const { return m_Entries.size(); }

    // The grid with every item where its transform is now.
    SpatialGrid& Fresh();

    // The caller's own mark of which list the grid holds (a revision number of that list, say).
    uint64_t mark() const { return m_Mark; }
    void SetMark(uint64_t mark) { m_Mark = mark; }

protected:
    // Places item `i` in the grid from its transform: by default the point under its position.
    virtual void Place(SpatialGrid& grid, uint32_t i, const Transform& t);

private:
    struct Entry {
        Transform* transform = nullptr;
        Transform* parent = nullptr; // when linked: a new parent means new ancestors to watch
        TransformWatch watch;
        bool dirty = false;
    };
    struct Ancestor {
        TransformWatch watch;
        Transform* parent = nullptr;
        uint32_t first = 0, count = 0; // its items in m_AncestorItems
    };
    static constexpr uint32_t AncestorKey = 0x80000000u;

    void Link();
    void MarkDirty(uint32_t i);
    void TransformChanged(uint32_t key) override;
    void TransformGone(uint32_t key) override;

    SpatialGrid m_Grid;
    std::vector<Entry> m_Entries;
    std::vector<Ancestor> m_Ancestors;
    std::vector<uint32_t> m_AncestorItems;
    std::vector<std::pair<Transform*, uint32_t>> m_Pairs; // building buffer: (ancestor, item)
    std::vector<uint32_t> m_Dirty;
    bool m_Relink = false;
    uint64_t m_Mark = ~uint64_t{0};
};

} // namespace engine
