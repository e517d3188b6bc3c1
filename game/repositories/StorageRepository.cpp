#include "game/repositories/StorageRepository.h"

#include <algorithm>

namespace skyace {

void StorageRepository::Initialize() {
    for (auto& ref : m_Storages) {
        engine::DataAsset* asset = ref.get();
        if (!asset) continue;
        if (auto* init = dynamic_cast<IInitialize*>(asset)) init->Initialize();
        if (auto* storage = dynamic_cast<IStorage*>(asset)) {
            const std::string name = asset->TypeName();
            if (!m_Entities.count(name)) m_Order.push_back(storage);
            else std::replace(m_Order.begin(), m_Order.end(), m_Entities[name], storage);
            m_Entities[name] = storage;
        }
    }
    m_IsInitialized = true;
}

void StorageRepository::Save() {
    for (IStorage* s : m_Order) s->Save();
}

IStorage* StorageRepository::Find(const std::string& className) const {
    auto it = m_Entities.find(className);
    return it == m_Entities.end() ? nullptr : it->second;
}

} // namespace skyace
