#include "game/core/EntitiesRepository.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/Log.h"
#include "game/core/CoreBehaviour.h"
#include "game/core/TypeExtension.h"

namespace skyace {
namespace {
// Class names of a hierarchy never change; compute them once per class.
const std::vector<std::string>& NamesOf(const engine::TypeInfo& type) {
    static std::unordered_map<const engine::TypeInfo*, std::vector<std::string>> cache;
    auto it = cache.find(&type);
    if (it == cache.end())
        it = cache.emplace(&type, TypeExtension::GetHierarchyTypeNames<engine::Component>(type)).first;
    return it->second;
}
} // namespace

void EntitiesRepository::AddEntity(CoreBehaviour* value) {
    bool appended = false;
    for (const std::string& name : NamesOf(value->GetType())) {
        auto& list = m_Entities[name];
        if (std::find(list.begin(), list.end(), value) != list.end()) continue;
        list.push_back(value);
        appended = true;
    }
    if (appended) m_Initializes.push_back(value);
    if (m_IsInitialized) value->Initialize();
}

void EntitiesRepository::RemoveEntity(CoreBehaviour* value) {
    for (const std::string& name : NamesOf(value->GetType())) {
        auto it = m_Entities.find(name);
        if (it == m_Entities.end()) continue;
        auto& list = it->second;
        auto pos = std::find(list.begin(), list.end(), value);
        if (pos != list.end()) list.erase(pos);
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

} // namespace skyace
