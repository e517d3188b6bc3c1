#pragma once
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/components/ViewBase.h"

namespace skyace {

class Level;

// The in-flight view. It owns the battle: it loads the current level on its first frame and tears it
// down when it is disposed. It shows the kill and enemy counters, a kill label per kill, and a red
// flash over the screen when the player's aircraft is hit, the stronger the more armour is gone.
class MainView : public ViewBase {
    SKY_TYPE(MainView, ViewBase)
public:
    static constexpr float DamageFadeDuration = 0.6f;

    // Refreshes the counters; the kill labels show label k - 1 after kill k (none past the last).
    void ApplyCounters(int kills, int enemies);
    void ChangeHandler(Level& level);
    void DamageHandler(float armor, float total);

    void Start() override;
    void Dispose() override;
    void Reflect(engine::Reflector& r) override {
        ViewBase::Reflect(r);
        r.Field("labelKills", labelKills);
        r.Field("m_KillsField", m_KillsField);
        r.Field("m_TargetField", m_TargetField);
        r.Field("m_DamageScreen", m_DamageScreen);
    }
    void OnValidate() override;

    std::vector<engine::Ref<engine::GameObject>> labelKills;

private:
    engine::Ref<engine::Text> m_KillsField;
    engine::Ref<engine::Text> m_TargetField;
    engine::Ref<engine::Image> m_DamageScreen;
    engine::Color m_Color{1, 0, 0, 0};
};

} // namespace skyace
