#pragma once
#include <map>
#include <string>
#include <vector>

#include "game/core/Interfaces.h"

namespace skyace {

class CoreBehaviour;

class IEntitiesAccessible {
public:
    virtual ~IEntitiesAccessible() = default;
    // Every registered instance listed under a class name, in registration order.
    virtual const std::vector<CoreBehaviour*>* List(const std::string& className) const = 0;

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
    size_t PendingInitializeCount() const { return m_Initializes.size(); }

private:
    std::map<std::string, std::vector<CoreBehaviour*>> m_Entities;
    std::vector<CoreBehaviour*> m_Initializes;
    // Index in m_Initializes of the next component the start-up pass visits.
    size_t m_NextInitialize = 0;
    bool m_IsInitialized = false;
};

// Get and GetAll are defined in CoreBehaviour.h, where the component class is complete.

} // namespace skyace
