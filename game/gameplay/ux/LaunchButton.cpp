#include "game/gameplay/ux/LaunchButton.h"

#include "engine/ui/Button.h"
#include "game/core/CoreEngine.h"
#include "game/core/StaticInstances.h"
#include "game/gameplay/space/PlayerCombatAircraft.h"
#include "game/gameplay/space/SpaceSound.h"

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
    const int count = player ? player->MissleCount() : 0;
    button->interactable = count > 0;
    // Set only on a change: a new text is laid out again.
    if (engine::Text* label = m_Count.get(); label && count != m_ShownCount) {
        label->SetText(std::to_string(count));
        m_ShownCount = count;
    }
}

void MissleLaunchButton::OnPointerClick(engine::PointerEventData&) {
    // The button itself launches while it is interactable; this only answers a press on an empty rack.
    auto* button = GetComponent<engine::Button>();
    if (button && !button->interactable && Player()) PlaySpaceSound(m_EmptySound, transform());
}

} // namespace skyace
