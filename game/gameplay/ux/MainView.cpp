#include "game/gameplay/ux/MainView.h"

#include <algorithm>

#include "engine/assets/AssetError.h"
#include "engine/ui/UiTweens.h"
#include "game/gameplay/space/Level.h"
#include "game/gameplay/space/LevelSpace.h"
#include "game/gameplay/space/PlayerCombatAircraft.h"

namespace skyace {

void MainView::OnValidate() {
    if (labelKills.empty()) throw engine::AssetError("MainView on '" + gameObject().name + "': labelKills is empty");
}

void MainView::Start() {
    ViewBase::Start();
    if (auto* space = Entities().Get<LevelSpace>()) space->LoadLevel();
    // The level's first report comes before its own first frame, which follows this subscription.
    if (auto* level = Entities().Get<Level>()) level->OnChange.Add(this, &MainView::ChangeHandler);
    if (auto* player = Entities().Get<PlayerCombatAircraft>()) player->OnDamage.Add(this, &MainView::DamageHandler);
    DamageHandler(1, 1);
}

void MainView::Dispose() {
    // The handlers go with the level and its aircraft.
    if (auto* space = Entities().Get<LevelSpace>()) space->DestroyLevel();
    ViewBase::Dispose();
}

void MainView::ChangeHandler(Level& level) { ApplyCounters(level.Kills(), level.Enemies()); }

void MainView::ApplyCounters(int kills, int enemies) {
    if (kills > 0 && !labelKills.empty() && labelKills[0]) {
        // Re-activating the labels' parent replays their animation.
        engine::GameObject* parent = labelKills[0]->Parent();
        if (parent) parent->SetActive(false);
        const int n = static_cast<int>(labelKills.size());
        const int shown = std::clamp(kills - 1, 0, n);
        for (int i = 0; i < n; ++i)
            if (engine::GameObject* label = labelKills[i].get()) label->SetActive(i == shown);
        if (parent) parent->SetActive(true);
    }
    if (engine::Text* field = m_KillsField.get()) field->SetText(std::to_string(kills));
    if (engine::Text* field = m_TargetField.get()) field->SetText(std::to_string(enemies));
}

void MainView::DamageHandler(float armor, float total) {
    engine::Image* overlay = m_DamageScreen.get();
    if (!overlay) return;
    engine::Color c = overlay->color;
    m_Color = engine::Color(c.r, c.g, c.b, (total - armor) / total);
    overlay->color = m_Color;
    engine::tween::Fade(*overlay, 0, DamageFadeDuration);
}

} // namespace skyace
