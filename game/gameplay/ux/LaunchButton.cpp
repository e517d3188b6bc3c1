#include "game/gameplay/ux/LaunchButton.h"

#include "game/core/CoreEngine.h"
#include "game/core/StaticInstances.h"
#include "game/gameplay/space/PlayerCombatAircraft.h"

namespace skyace {

namespace {
PlayerCombatAircraft* Player() {
    if (!StaticInstances::HasInstance<CoreEngine>()) return nullptr;
    PlayerCombatAircraft* p = StaticInstances::GetInstance<CoreEngine>()->Entities().Get<PlayerCombatAircraft>();
    return p && p->IsAlive() && p->HasGameObject() && !p->gameObject().IsDestroyScheduled() ? p : nullptr;
}
} // namespace

void GunLaunchButton::Launch() {
    if (PlayerCombatAircraft* p = Player()) p->GunLaunch();
}

void GunLaunchButton::StopLaunch() {
    if (PlayerCombatAircraft* p = Player()) p->StopGunLaunch();
}

void GunLaunchButton::OnPointerExit(engine::PointerEventData&) { StopLaunch(); }
void GunLaunchButton::OnPointerDown(engine::PointerEventData&) { Launch(); }
void GunLaunchButton::OnPointerUp(engine::PointerEventData&) { StopLaunch(); }

void MissleLaunchButton::Launch() {
    if (PlayerCombatAircraft* p = Player()) p->MissleLaunch();
}

} // namespace skyace
