#include "game/repositories/StorageRepository.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "game/repositories/Storage.h"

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
    // Every file is written beside its save first; only when all were written are they put in
    // place, so a full disk leaves the files of one save together rather than a mix of two.
    std::vector<StorageBase*> staged;
    bool written = true;
    for (IStorage* s : m_Order) {
        auto* storage = dynamic_cast<StorageBase*>(s);
        if (!storage) {
            s->Save();
            continue;
        }
        if (storage->StageSave()) staged.push_back(storage);
        else written = false;
    }
    if (!written) {
        for (StorageBase* storage : staged) storage->DiscardSave();
        engine::Log::Error("no save file was replaced: the files on disk stay as they were");
        return;
    }
    for (StorageBase* storage : staged) storage->CommitSave();
    if (!staged.empty()) engine::files::SyncFolderOf(staged.front()->FilePath());
}

IStorage* StorageRepository::Find(const std::string& className) const {
    auto it = m_Entities.find(className);
    return it == m_Entities.end() ? nullptr : it->second;
}

} // namespace skyace
