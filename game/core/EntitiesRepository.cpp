#include "game/core/EntitiesRepository.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/core/CoreBehaviour.h"
#include "game/core/TypeExtension.h"

namespace skyace {
const std::vector<EntitiesRepository::Entities*>& EntitiesRepository::ListsOf(const engine::TypeInfo& type) {
    // Class names of a hierarchy never change; find the lists once per class.
    const size_t id = static_cast<size_t>(type.Id());
    if (id >= m_ListsOfType.size()) {
        m_ListsOfType.resize(id + 1);
        m_HasListsOf.resize(id + 1, false);
    }
    if (!m_HasListsOf[id]) {
        for (const std::string& name : TypeExtension::GetHierarchyTypeNames<engine::Component>(type))
            m_ListsOfType[id].push_back(&m_Entities[name]);
        m_HasListsOf[id] = true;
    }
    return m_ListsOfType[id];
}

void EntitiesRepository::AddEntity(CoreBehaviour* value) {
    ++m_Revision;
    bool appended = false;
    for (Entities* list : ListsOf(value->GetType())) {
        if (std::find(list->begin(), list->end(), value) != list->end()) continue;
        list->push_back(value);
        appended = true;
    }
    if (appended) m_Initializes.push_back(value);
    if (m_IsInitialized) value->Initialize();
}

void EntitiesRepository::RemoveEntity(CoreBehaviour* value) {
    ++m_Revision;
    for (Entities* list : ListsOf(value->GetType())) {
        auto pos = std::find(list->begin(), list->end(), value);
        if (pos != list->end()) list->erase(pos);
    }
    auto ip = std::find(m_Initializes.begin(), m_Initializes.end(), value);
    if (ip == m_Initializes.end()) return;
    // A component leaving during the start-up pass from a place the pass has already visited
    // shifts the ones after it down by one: keep the pass on the next unvisited one.
    if (static_cast<size_t>(ip - m_Initializes.begin()) < m_NextInitialize) --m_NextInitialize;
    m_Initializes.erase(ip);
}

void EntitiesRepository::Initialize() {
    // Equal orders have no defined relative order; a stable sort keeps runs repeatable.
    std::stable_sort(m_Initializes.begin(), m_Initializes.end(),
                     [](CoreBehaviour* a, CoreBehaviour* b) { return a->CompareTo(*b) < 0; });
    // Components activated during the pass are appended and initialised in activation order.
    for (m_NextInitialize = 0; m_NextInitialize < m_Initializes.size();) {
        CoreBehaviour* c = m_Initializes[m_NextInitialize++];
        // A component its creator already initialised during the pass is not initialised twice.
        if (c->IsInitialized()) continue;
        engine::Scene::Guard(c, "Initialize", [c] { c->Initialize(); });
    }
    m_NextInitialize = 0;
    m_IsInitialized = true;
    engine::Log::Info("Initialize");
}

const std::vector<CoreBehaviour*>* EntitiesRepository::List(const std::string& className) const {
    auto it = m_Entities.find(className);
    return it == m_Entities.end() ? nullptr : &it->second;
}

const std::vector<CoreBehaviour*>* EntitiesRepository::List(const engine::TypeInfo& type) const {
    const size_t id = static_cast<size_t>(type.Id());
    if (id >= m_ListByType.size()) m_ListByType.resize(id + 1, nullptr);
    // An empty list stands in for a class nothing has registered under yet: it fills as they come.
    if (!m_ListByType[id]) m_ListByType[id] = &m_Entities[type.name];
    return m_ListByType[id];
}

} // namespace skyace
