/*
 * Fills the type registry with the game's classes, so that an object can be created from the class
 * name in a JSON file. Each Register call names one class, and the Method calls chained to it bind
 * a string to a member function. Resource loaders are given the filled registry, the reflection
 * fuzzer asks it for classes through Has and Create, and the seed writer walks its Names. A new
 * component or asset class needs a line here before a file can name it.
 */
#include "game/GameTypes.h"

#include "game/core/CoreBehaviour.h"
#include "game/core/CoreEngine.h"
#include "game/core/WorldSpace.h"
#include "game/gameplay/autopilot/Autopilot.h"
#include "game/gameplay/autopilot/AutoplaySession.h"
#include "game/gameplay/space/Aircraft.h"
#include "game/gameplay/space/BackgroundCamera.h"
#include "game/gameplay/space/CloudLayer.h"
#include "game/gameplay/space/Bullet.h"
#include "game/gameplay/space/ColorBehaviour.h"
#include "game/gameplay/space/DepthTexture.h"
#include "game/gameplay/space/EnemyCombatAircraft.h"
#include "game/gameplay/space/Gun.h"
#include "game/gameplay/space/Joystick.h"
#include "game/gameplay/space/Level.h"
#include "game/gameplay/space/LevelSpace.h"
#include "game/gameplay/space/Missle.h"
#include "game/gameplay/space/PartAircraft.h"
#include "game/gameplay/space/PlayerCombatAircraft.h"
#include "game/gameplay/space/PlayerControl.h"
#include "game/gameplay/space/Slot.h"
#include "game/repositories/EnemyData.h"
#include "game/repositories/MoneyStorage.h"
#include "game/repositories/PartsStorage.h"
#include "game/repositories/PlayerStorage.h"
#include "game/repositories/ShopStorage.h"
#include "game/services/GAProvider.h"
#include "game/sound/EngineSound.h"
#include "game/sound/MusicPlayer.h"
#include "game/sound/SoundBehaviour.h"
#include "game/sound/SettingsControl.h"
#include "game/sound/SoundSystem.h"
#include "game/services/ISProvider.h"
#include "game/gameplay/shop/CoinsInfo.h"
#include "game/gameplay/shop/ShopItemBar.h"
#include "game/gameplay/shop/ShopView.h"
#include "game/gameplay/shop/SlotShopItem.h"
#include "game/gameplay/shop/StartView.h"
#include "game/gameplay/ux/CoreResultView.h"
#include "game/gameplay/ux/EnemyArrows.h"
#include "game/gameplay/ux/EnemyInfo.h"
#include "game/gameplay/ux/FieldEdgeWarning.h"
#include "game/gameplay/ux/EnemyTarget.h"
#include "game/gameplay/ux/FirstBattleHints.h"
#include "game/gameplay/ux/LaunchButton.h"
#include "game/gameplay/shop/PreviewCamera.h"
#include "game/gameplay/shop/PreviewSway.h"
#include "game/gameplay/shop/TabItemKinds.h"
#include "game/gameplay/shop/ViewAircraft.h"
#include "game/gameplay/ux/MainView.h"
#include "game/gameplay/ux/MissleItem.h"
#include "game/gameplay/ux/MissleSelectView.h"
#include "game/gameplay/ux/PauseControl.h"
#include "game/gameplay/ux/PlayerInfo.h"
#include "game/gameplay/ux/ResultView.h"
#include "game/ui/components/ViewInteractables.h"
#include "game/ui/components/ViewManager.h"

namespace skyace {

// Has to run before the registry is used for loading. Each class must be fully defined at this
// point, because creating one and taking the address of its member function both need more than a
// forward declaration; hence the long include list.
void RegisterGameTypes(engine::TypeRegistry& types) {
    types.Register<CoreEngine>();
    // The base class is registered too, so a file can place a bare CoreBehaviour.
    types.Register<CoreBehaviour>();
    types.Register<WorldSpace>();
    types.Register<GAProvider>();
    // The storage harness loads this one ahead of the storage under test, because the loadout is
    // checked against it.
    types.Register<PartsStorage>();
    // SeedCorpus writes the default records of this storage and the next two as seeds, and the
    // round-trip harness saves and reloads them.
    types.Register<MoneyStorage>();
    types.Register<ShopStorage>();
    types.Register<PlayerStorage>();
    types.Register<EnemyData>();
    types.Register<SoundSystem>();
    types.Register<SoundBehaviour>();
    types.Register<EngineSound>();
    types.Register<MusicPlayer>();
    // The compiler checks the function pointer but not the string beside it. Renaming the function
    // must therefore leave the string as it is wherever files use it.
    types.Register<SettingsControl>()
        .Method("SetVibrate", &SettingsControl::SetVibrate)
        .Method("SetSound", &SettingsControl::SetSound);
    types.Register<ISProvider>().Method("GdprAccept", &ISProvider::GdprAccept);
    // Pop is overloaded in ViewManager, so the cast picks the version without arguments; the bare
    // address would be ambiguous.
    types.Register<ViewManager>().Method("Pop", static_cast<void (ViewManager::*)()>(&ViewManager::Pop))
        .Method("Home", &ViewManager::Home);
    types.Register<ViewInteractables>();
    // No cast is needed while this address names a single function; an added overload would call
    // for one, as with ViewManager.
    types.Register<ModalBase>().Method("Pop", &ModalBase::Pop);
    types.Register<MainView>();
    types.Register<EnemyArrows>();
    types.Register<EnemyArrow>();
    types.Register<FieldEdgeWarning>();
    types.Register<PlayerInfo>();
    types.Register<EnemyInfo>();
    types.Register<EnemyTarget>();
    types.Register<GunLaunchButton>().Method("Launch", &GunLaunchButton::Launch)
        .Method("StopLaunch", &GunLaunchButton::StopLaunch);
    types.Register<MissleLaunchButton>().Method("Launch", &MissleLaunchButton::Launch);
    // Pop is also bound on ViewManager, ModalBase and ShopView. Each binding is made on its own
    // class's entry, so one string can stand for different functions.
    types.Register<ResultView>().Method("Get", &ResultView::Get).Method("GetX2", &ResultView::GetX2)
        .Method("Pop", &ResultView::Pop);
    types.Register<CompleteView>();
    types.Register<HomeView>();
    types.Register<FailView>();
    types.Register<PauseView>().Method("Claim", &PauseView::Claim).Method("NoThanks", &PauseView::NoThanks);
    types.Register<PauseControl>().Method("Pause", &PauseControl::Pause).Method("Resume", &PauseControl::Resume);
    types.Register<FirstBattleHints>();
    types.Register<MissleSelectView>().Method("Select", &MissleSelectView::Select);
    types.Register<MissleItem>().Method("Select", &MissleItem::Select);
    types.Register<GunLaunchButton>();
    types.Register<PlayerInfo>();
    types.Register<EnemyInfo>();
    types.Register<EnemyTarget>();
    types.Register<MissleLaunchButton>().Method("Launch", &MissleLaunchButton::Launch);
    types.Register<LevelSpace>().Method("Restart", &LevelSpace::Restart);
    types.Register<Level>();
    types.Register<Aircraft>();
    types.Register<CombatAircraft>();
    types.Register<PlayerCombatAircraft>();
    types.Register<EnemyCombatAircraft>();
    types.Register<PartAircraft>();
    types.Register<ColorBehaviour>();
    types.Register<Gun>();
    types.Register<Bullet>();
    types.Register<Missle>();
    types.Register<Slot>();
    types.Register<GunSlot>();
    types.Register<MissleSlot>();
    types.Register<Joystick>();
    types.Register<DynamicJoystick>();
    types.Register<PlayerControl>().Method("Stop", &PlayerControl::Stop);
    types.Register<BackgroundCamera>();
    types.Register<DepthTexture>();
    types.Register<CloudLayer>();
    types.Register<Autopilot>();
    types.Register<AutoplaySession>();
    types.Register<ShopItemBar>();
    types.Register<CoinsInfo>();
    types.Register<SlotShopItem>().Method("Action", &SlotShopItem::Action);
    // The bindings form one chained statement up to the semicolon, so a line added to it must come
    // before that semicolon to belong to StartView.
    types.Register<StartView>()
        .Method("GetMoney", &StartView::GetMoney)
        .Method("Shop", &StartView::Shop)
        .Method("StartGame", &StartView::StartGame);
    types.Register<ShopView>()
        .Method("ChangeTab", &ShopView::ChangeTab)
        .Method("GetMoney", &ShopView::GetMoney)
        .Method("Pop", &ShopView::Pop);
    types.Register<TabItem>().Method("Action", &TabItem::Action);
    // Each item class has a line of its own because Create goes by the class name: the seed
    // {"type":"TabBodyItem"} is found through this entry, not through TabItem's.
    types.Register<TabBodyItem>();
    types.Register<TabWingItem>();
    types.Register<TabTailItem>();
    types.Register<TabGunItem>();
    types.Register<TabColorItem>();
    types.Register<TabMissleItem>();
    types.Register<ViewAircraft>();
    types.Register<PreviewCamera>();
    // A class added to this list also gets a seed holding nothing but its type when SeedCorpus
    // next runs, so it has to cope with being created, written and copied with no field set.
    types.Register<PreviewSway>();
}

} // namespace skyace
