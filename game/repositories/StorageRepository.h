#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/assets/DataAsset.h"
#include "engine/assets/Reflect.h"
#include "game/core/Interfaces.h"

namespace skyace {

class IStorageAccessible {
public:
    virtual ~IStorageAccessible() = default;
    virtual IStorage* Find(const std::string& className) const = 0;
    // The storage registered under T's class name, or none.
    template <class T> T* Get() const { return dynamic_cast<T*>(Find(T::StaticType().name)); }
};

// The storage registry: initialises the authored storage list in order and saves every storage.
class StorageRepository : public IStorageAccessible, public IInitialize {
public:
    void Initialize() override;
    void Save();
    IStorage* Find(const std::string& className) const override;
    bool IsInitialized() const { return m_IsInitialized; }
    int Order() const override { return 0; }
    int CompareTo(const IComparable&) const override { throw NotImplementedError(); }

    void Reflect(engine::Reflector& r) { r.Field("m_Storages", m_Storages); }
    std::vector<engine::Ref<engine::DataAsset>> m_Storages;

private:
    std::map<std::string, IStorage*> m_Entities;
    std::vector<IStorage*> m_Order; // registration order, for saving
    bool m_IsInitialized = false;
};

} // namespace skyace
