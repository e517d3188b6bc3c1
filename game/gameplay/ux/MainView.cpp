#include "game/gameplay/ux/MainView.h"

#include <algorithm>
#include <string>

#include "engine/assets/AssetError.h"
#include "engine/core/Log.h"
#include "engine/ui/UiTweens.h"
#include "game/gameplay/space/Joystick.h"
#include "game/gameplay/space/Level.h"
#include "game/gameplay/space/LevelSpace.h"
#include "game/gameplay/space/PlayerCombatAircraft.h"
#include "game/gameplay/ux/PauseControl.h"
#include "game/ui/components/ViewInteractables.h"

namespace skyace {

void MainView::Start() {
    Level* loaded = nullptr;
    if (LevelSpace* space = Entities().Get<LevelSpace>()) loaded = space->LoadLevel();
    else engine::Log::Error("MainView: the scene has no LevelSpace, so there is no level to fly");
    // The level just loaded, not one of a battle still fading out.
    Level* level = loaded ? loaded : Entities().Get<Level>();
    if (level) {
        m_Level = Ref<Level>(level);
        level->OnChange.Add(this, &MainView::ChangeHandler);
        ChangeHandler(*level);
    }
    if (PlayerCombatAircraft* player = Entities().Get<PlayerCombatAircraft>()) {
        m_Player = Ref<PlayerCombatAircraft>(player);
        player->OnDamage.Add(this, &MainView::DamageHandler);
    }
    DamageHandler(1, 1);
}

void MainView::OnValidate() {
    if (labelKills.empty())
        throw engine::AssetError("MainView on '" + gameObject().name + "': labelKills needs at least one kill label");
}

void MainView::ChangeHandler(Level& level) {
    int k = level.Kills();
    // The level also reports kills by others: a label is replayed only for a new kill of the player's.
    const bool newKill = k > m_ShownKills;
    m_ShownKills = k;
    if (newKill && k > 0 && !labelKills.empty()) {
        GameObject* first = labelKills[0].get();
        GameObject* group = first ? first->Parent() : nullptr;
        if (group) group->SetActive(false);
        int n = static_cast<int>(labelKills.size());
        // After more kills than labels, none is shown.
        int s = std::clamp(k - 1, 0, n);
        for (int i = 0; i < n; ++i)
            if (GameObject* label = labelKills[i].get()) label->SetActive(i == s);
        if (group) group->SetActive(true);
    }
    if (Text* kills = m_KillsField.get()) kills->SetText(std::to_string(k));
    if (Text* left = m_TargetField.get()) left->SetText(std::to_string(level.Enemies()));
}

void MainView::DamageHandler(float armor, float total) {
    Image* overlay = m_DamageScreen.get();
    if (!overlay) return;
    Color c = overlay->color;
    float lost = total != 0 ? (total - armor) / total : 0;
    m_Color = Color{c.r, c.g, c.b, lost};
    overlay->color = m_Color;
    engine::tween::Fade(*overlay, 0, DamageFadeDuration);
}

void MainView::Dispose() {
    Unsubscribe();
    if (LevelSpace* space = Entities().Get<LevelSpace>()) space->DestroyLevel();
    // The next battle may start while this view fades out: its aircraft and its control must find
    // the new view's marker container and stick, not these.
    for (auto* container : GetComponentsInChildren<ViewInteractables>()) container->gameObject().SetActive(false);
    for (auto* stick : GetComponentsInChildren<Joystick>()) stick->gameObject().SetActive(false);
    // A battle left paused (given up from the pause panel) lets the hangar run at once.
    for (auto* pause : GetComponentsInChildren<PauseControl>()) pause->Release();
    ViewBase::Dispose();
}

void MainView::OnDestroy() { Unsubscribe(); }

void MainView::Unsubscribe() {
    // The level and its aircraft normally go first; a view torn down with the scene must not be called.
    if (Level* level = m_Level.get()) level->OnChange.Remove(this, &MainView::ChangeHandler);
    if (PlayerCombatAircraft* player = m_Player.get()) player->OnDamage.Remove(this, &MainView::DamageHandler);
    m_Level.Reset();
    m_Player.Reset();
}

} // namespace skyace
