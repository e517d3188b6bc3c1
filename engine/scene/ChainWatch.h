#pragma once
#include <cstdint>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

// Tells whether the world pose of any of a few transforms may have changed since they were
// watched: a pose was written on the way from one of them up to its root, one of those transforms
// went away, or the hierarchy changed shape. What was worked out from those poses while nothing
// moved still holds. Each owner keeps its own: a copy starts watching nothing.
class ChainWatch : private TransformWatcher {
public:
    ChainWatch() = default;
    ChainWatch(const ChainWatch&) {}
    ChainWatch& operator=(const ChainWatch&) {
        Clear();
        return *this;
    }
    ~ChainWatch();

    // Watches every transform from each of `from` (null ones left out) up to its root, and starts
    // out unchanged.
    void Watch(const std::vector<const Transform*>& from);
    // Watches nothing; Changed() stays true until the next Watch.
    void Clear();
    bool Changed() const { return m_Changed || m_Edits != GameObject::StructureEdits(); }

private:
    void TransformChanged(uint32_t) override { m_Changed = true; }
    void TransformGone(uint32_t) override { m_Changed = true; }

    std::vector<TransformWatch> m_Links; // addresses fixed while linked
    uint64_t m_Edits = 0;
    bool m_Changed = true;
};

} // namespace engine
