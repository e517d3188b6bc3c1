#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/core/Interfaces.h"

namespace skyace {

class CoreBehaviour;

class IEntitiesAccessible {
public:
    virtual ~IEntitiesAccessible() = default;
    // Every registered instance listed under a class name, in registration order.
    virtual const std::vector<CoreBehaviour*>* List(const std::string& className) const = 0;
    // The same list found by the class's runtime type, without comparing names.
    virtual const std::vector<CoreBehaviour*>* List(const engine::TypeInfo& type) const = 0;
    // Changes with every registration and removal, so what is built from the lists knows when to rebuild.
    virtual uint64_t Revision() const = 0;

    template <class T> T* Get() const;
    template <class T> std::vector<T*> GetAll() const;
};

// The registry of live components, listed under every class name of their hierarchy. It also runs
// the ordered start-up initialisation.
class EntitiesRepository : public IEntitiesAccessible, public IInitialize {
public:
    void AddEntity(CoreBehaviour* value);
    void RemoveEntity(CoreBehaviour* value);
    void Initialize() override;
    bool IsInitialized() const { return m_IsInitialized; }
    int Order() const override { return 0; }
    int CompareTo(const IComparable&) const override { throw NotImplementedError(); }
    const std::vector<CoreBehaviour*>* List(const std::string& className) const override;
    const std::vector<CoreBehaviour*>* List(const engine::TypeInfo& type) const override;
    size_t PendingInitializeCount() const { return m_Initializes.size(); }
    uint64_t Revision() const override { return m_Revision; }

private:
    using Entities = std::vector<CoreBehaviour*>;
    // The lists a concrete class is registered under, one per class name of its hierarchy.
    const std::vector<Entities*>& ListsOf(const engine::TypeInfo& type);

    // Lists never go away once made, so the per-class tables below may point into this map.
    mutable std::map<std::string, Entities> m_Entities;
    // By type id: the list under the class's own name, and a concrete class's lists.
    mutable std::vector<Entities*> m_ListByType;
    std::vector<std::vector<Entities*>> m_ListsOfType;
    std::vector<bool> m_HasListsOf;
    std::vector<CoreBehaviour*> m_Initializes;
    // Index in m_Initializes of the next component the start-up pass visits.
    size_t m_NextInitialize = 0;
    bool m_IsInitialized = false;
    uint64_t m_Revision = 0;
};

// Get and GetAll are defined in CoreBehaviour.h, where the component class is complete.

} // namespace skyace
