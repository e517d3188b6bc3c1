#pragma once
#include "engine/scene/Component.h"
#include "game/core/AssetsRepository.h"
#include "game/core/EntitiesRepository.h"
#include "game/core/Interfaces.h"
#include "game/repositories/StorageRepository.h"

namespace skyace {

class CoreBehaviour;
class WorldSpace;
class IViewManager;

// The scene's root component: owns the entity registry, the storage registry and the template
// cache, runs the start-up, and saves every storage when the application loses focus.
class CoreEngine : public engine::Component, public ICoreAccessible {
    SKY_TYPE(CoreEngine, engine::Component)
public:
    int ExecutionOrder() const override { return -100; }

    IEntitiesAccessible& Entities() { return m_Entities; }
    IStorageAccessible& Storage() { return m_Storage; }
    IAssetsAccessible& Assets() { return m_Assets; }
    WorldSpace* GetWorldSpace() const;
    IViewManager* Manager() const;
    EntitiesRepository& Registry() { return m_Entities; }
    StorageRepository& StorageRegistry() { return m_Storage; }
    AssetsRepository& AssetsCache() { return m_Assets; }

    void AddEntity(CoreBehaviour* value) { m_Entities.AddEntity(value); }
    void RemoveEntity(CoreBehaviour* value) { m_Entities.RemoveEntity(value); }

    void Awake() override;
    void Start() override;
    void OnApplicationFocus(bool hasFocus) override;

    void Reflect(engine::Reflector& r) override {
        r.Field("m_Storage", m_Storage);
        r.Field("m_Assets", m_Assets);
    }

private:
    EntitiesRepository m_Entities;
    StorageRepository m_Storage;
    AssetsRepository m_Assets;
    engine::Ref<WorldSpace> m_WorldSpace;
    engine::Ref<engine::Component> m_ViewManager; // the scene's IViewManager component
};

} // namespace skyace
