#include "game/core/GameTypes.h"

#include "game/core/CoreBehaviour.h"
#include "game/core/CoreEngine.h"
#include "game/core/WorldSpace.h"
#include "game/repositories/EnemyData.h"
#include "game/repositories/MoneyStorage.h"
#include "game/repositories/PartsStorage.h"
#include "game/repositories/PlayerStorage.h"
#include "game/repositories/ShopStorage.h"
#include "game/services/GAProvider.h"
#include "game/sound/SoundBehaviour.h"
#include "game/sound/SettingsControl.h"
#include "game/sound/SoundSystem.h"
#include "game/services/ISProvider.h"
#include "game/ui/components/ViewInteractables.h"
#include "game/ui/components/ViewManager.h"

namespace skyace {

void RegisterGameTypes(engine::TypeRegistry& types) {
    types.Register<CoreEngine>();
    types.Register<CoreBehaviour>();
    types.Register<WorldSpace>();
    types.Register<GAProvider>();
    types.Register<PartsStorage>();
    types.Register<MoneyStorage>();
    types.Register<ShopStorage>();
    types.Register<PlayerStorage>();
    types.Register<EnemyData>();
    types.Register<SoundSystem>();
    types.Register<SoundBehaviour>();
    types.Register<SettingsControl>()
        .Method("SetVibrate", &SettingsControl::SetVibrate)
        .Method("SetSound", &SettingsControl::SetSound);
    types.Register<ISProvider>();
    types.Register<ViewManager>().Method("Pop", static_cast<void (ViewManager::*)()>(&ViewManager::Pop))
        .Method("Home", &ViewManager::Home);
    types.Register<ViewInteractables>();
    types.Register<ModalBase>().Method("Pop", &ModalBase::Pop);
}

} // namespace skyace
