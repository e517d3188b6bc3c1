#include "game/gameplay/ux/LaunchButton.h"

#include "engine/ui/Button.h"
#include "game/core/CoreEngine.h"
#include "game/core/StaticInstances.h"
#include "game/gameplay/space/PlayerCombatAircraft.h"

namespace skyace {

PlayerCombatAircraft* LaunchButton::Player() {
    if (!StaticInstances::HasInstance<CoreEngine>()) return nullptr;
    PlayerCombatAircraft* player = StaticInstances::GetInstance<CoreEngine>()->Entities().Get<PlayerCombatAircraft>();
    if (!player || !player->IsAlive() || player->IsDisposed()) return nullptr;
    return player;
}

void GunLaunchButton::Launch() {
    if (PlayerCombatAircraft* player = Player()) player->GunLaunch();
}

void GunLaunchButton::StopLaunch() {
    if (PlayerCombatAircraft* player = Player()) player->StopGunLaunch();
}

void GunLaunchButton::OnPointerExit(engine::PointerEventData&) { StopLaunch(); }
void GunLaunchButton::OnPointerDown(engine::PointerEventData&) { Launch(); }
void GunLaunchButton::OnPointerUp(engine::PointerEventData&) { StopLaunch(); }

void MissleLaunchButton::Launch() {
    // The slot launched from is of no interest here; an empty rack launches nothing.
    if (PlayerCombatAircraft* player = Player()) player->MissleLaunch();
}

void MissleLaunchButton::Update() {
    LaunchButton::Update();
    auto* button = GetComponent<engine::Button>();
    if (!button) return;
    PlayerCombatAircraft* player = Player();
    button->interactable = player && player->MissleCount() > 0;
}

} // namespace skyace
