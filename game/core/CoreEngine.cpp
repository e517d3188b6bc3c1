#include "game/core/CoreEngine.h"

#include "engine/Engine.h"
#include "game/core/CoreBehaviour.h"
#include "game/core/StaticInstances.h"
#include "game/core/WorldSpace.h"
#include "game/repositories/GameDataValidator.h"
#include "game/ui/components/IViewManager.h"

namespace skyace {

void CoreEngine::Awake() {
    auto& scene = engine::Engine::Current().scene();
    m_ViewManager = engine::Ref<engine::Component>(
        dynamic_cast<engine::Component*>(scene.FindObjectOfType<IViewManager>()));
    m_WorldSpace = engine::Ref<WorldSpace>(scene.FindObjectOfType<WorldSpace>());
    m_Storage.Initialize();
    m_Assets.Initialize();
    StaticInstances::AddInstance<CoreEngine>(this);
    // Broken authored data or save files are reported now rather than in the middle of a level.
    GameDataValidator::Run(m_Storage);
}

void CoreEngine::Start() { m_Entities.Initialize(); }

void CoreEngine::OnApplicationFocus(bool hasFocus) {
    // Progress is written when the player leaves the game, and only then.
    if (!hasFocus) m_Storage.Save();
}

WorldSpace* CoreEngine::GetWorldSpace() const { return m_WorldSpace.get(); }

IViewManager* CoreEngine::Manager() const { return engine::TypeCast<IViewManager>(m_ViewManager.get()); }

} // namespace skyace
