#pragma once
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/components/ViewBase.h"

namespace skyace {

class Level;
class PlayerCombatAircraft;

// The flight view. It owns the level's lifetime: the level is loaded on the view's first frame and
// destroyed when the view is disposed. Meanwhile it counts the kills and the enemies left, replays a
// kill label at every kill and flashes the screen when the player's aircraft is hit, the stronger
// the more armour is gone.
class MainView : public ViewBase {
    SKY_TYPE(MainView, ViewBase)
public:
    static constexpr float DamageFadeDuration = 0.6f;

    // Entry i is shown after kill i + 1; all share the parent of the first, whose activation is
    // toggled to replay them.
    std::vector<Ref<GameObject>> labelKills;
    Ref<Text> m_KillsField;
    Ref<Text> m_TargetField;
    Ref<Image> m_DamageScreen; // full-screen overlay; its colour is authored, its alpha is the flash
    Color m_Color{0, 0, 0, 0}; // the colour last written to the overlay

    void Start() override;
    void Dispose() override;
    void OnDestroy() override;

    void OnValidate() override;

    void ChangeHandler(Level& level);
    void DamageHandler(float armor, float total);

    Level* CurrentLevel() const { return m_Level.get(); }

    void Reflect(Reflector& r) override {
        ViewBase::Reflect(r);
        r.Field("labelKills", labelKills);
        r.Field("m_KillsField", m_KillsField);
        r.Field("m_TargetField", m_TargetField);
        r.Field("m_DamageScreen", m_DamageScreen);
        r.Field("m_Color", m_Color);
    }

private:
    void Unsubscribe();

    Ref<Level> m_Level;
    Ref<PlayerCombatAircraft> m_Player;
    int m_ShownKills = 0; // the player's kills the view last showed
};

} // namespace skyace
