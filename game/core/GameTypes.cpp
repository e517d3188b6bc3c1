/*
 * Enters the game's component, storage and view classes into the type registry passed in, and for
 * some of them pairs a method name given as text with a member function pointer. RegisterGameTypes
 * is one straight run of calls that keeps no state of its own, so everything it adds lives in that
 * registry. It has to run before anything looks up one of these classes or methods there.
 */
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
#include "game/gameplay/shop/CoinsInfo.h"
#include "game/gameplay/shop/ShopItemBar.h"
#include "game/gameplay/shop/ShopView.h"
#include "game/gameplay/shop/SlotShopItem.h"
#include "game/gameplay/shop/StartView.h"
#include "game/gameplay/ux/CompleteView.h"
#include "game/gameplay/ux/FailView.h"
#include "game/gameplay/ux/MainView.h"
#include "game/gameplay/ux/MissleItem.h"
#include "game/gameplay/ux/MissleSelectView.h"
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
    // The text and the member pointer are independent: renaming the member stops the compile here,
    // but the string stays as it was, and a lookup by text goes by the string.
    types.Register<SettingsControl>()
        .Method("SetVibrate", &SettingsControl::SetVibrate)
        .Method("SetSound", &SettingsControl::SetSound);
    types.Register<ISProvider>().Method("GdprAccept", &ISProvider::GdprAccept);
    // Taking the address of an overloaded member gives the template no single type to deduce; the
    // cast picks the Pop that takes no arguments and returns nothing.
    types.Register<ViewManager>().Method("Pop", static_cast<void (ViewManager::*)()>(&ViewManager::Pop))
        .Method("Home", &ViewManager::Home);
    types.Register<ViewInteractables>();
    types.Register<ModalBase>().Method("Pop", &ModalBase::Pop);
    types.Register<StartView>()
        .Method("Shop", &StartView::Shop)
        .Method("StartGame", &StartView::StartGame)
        .Method("GetMoney", &StartView::GetMoney);
    // Method names need to be distinct only within a type: Pop is also given for ViewManager and
    // ModalBase, each with its own pointer.
    types.Register<ShopView>().Method("Pop", &ShopView::Pop).Method("GetMoney", &ShopView::GetMoney);
    types.Register<ShopItemBar>();
    types.Register<CoinsInfo>();
    types.Register<SlotShopItem>().Method("Action", &SlotShopItem::Action);
    types.Register<MainView>();
    types.Register<ResultView>().Method("Get", &ResultView::Get).Method("GetX2", &ResultView::GetX2);
    types.Register<CompleteView>();
    types.Register<FailView>();
    types.Register<MissleSelectView>().Method("Select", &MissleSelectView::Select);
    types.Register<MissleItem>().Method("Select", &MissleItem::Select);
}

} // namespace skyace
