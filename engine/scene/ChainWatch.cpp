/*
 * Links one watch to each transform on the paths to the roots, and unlinks them all before the
 * list is refilled or destroyed.
 */
#include "engine/scene/ChainWatch.h"

#include <algorithm>

#include "engine/scene/GameObject.h"

namespace engine {

ChainWatch::~ChainWatch() { Clear(); }

void ChainWatch::Clear() {
    for (TransformWatch& w : m_Links) Transform::Unwatch(w);
    m_Links.clear();
    m_Changed = true;
}

void ChainWatch::Watch(const std::vector<const Transform*>& from) {
    Clear();
    std::vector<const Transform*> chain;
    // Shared ancestors are linked once: for siblings A and B under P, the chain is A, P, B.
    for (const Transform* t : from)
        for (; t; t = t->parent())
            if (std::find(chain.begin(), chain.end(), t) == chain.end()) chain.push_back(t);
    // Sized once, then linked: a link must not move while a transform points at it.
    m_Links.resize(chain.size());
    for (size_t i = 0; i < chain.size(); ++i) {
        m_Links[i].watcher = this;
        m_Links[i].key = static_cast<uint32_t>(i);
        const_cast<Transform*>(chain[i])->Watch(m_Links[i]);
    }
    // Changed() compares this count with the current one, which catches reparenting that writes no
    // pose.
    m_Edits = GameObject::StructureEdits();
    m_Changed = false;
}

} // namespace engine
