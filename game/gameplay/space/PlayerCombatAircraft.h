#pragma once
#include <string>

#include "engine/core/Event.h"
#include "engine/render/CameraRig.h"
#include "game/gameplay/space/AircraftMarkers.h"
#include "game/gameplay/space/CombatAircraft.h"

namespace skyace {

class Level;

// The player's aircraft: reports every hit with a haptic pulse and an event, aims its bullets at its
// target, pays for every missile it launches out of the player's stock, and moves the camera rig
// after each flight step, shaking it on a hit taken and on a kill nearby.
class PlayerCombatAircraft : public CombatAircraft {
    SKY_TYPE(PlayerCombatAircraft, CombatAircraft)
public:
    struct Settings {
        std::string playerCombatAircraftUserInterface; // the head-up marker's template
        void Reflect(Reflector& r) { r.Field("playerCombatAircraftUserInterface", playerCombatAircraftUserInterface); }
    };

    PlayerCombatAircraft() = default;
    PlayerCombatAircraft(const PlayerCombatAircraft& o)
        : CombatAircraft(o), m_Death(o.m_Death), _settings(o._settings) {}

    std::string m_Death; // sound when destroyed
    Settings _settings;

    // Armour left and full armour, after every impact.
    Event<float, float> OnDamage;

    void Awake() override;
    void Initialize() override;
    void OnDisable() override;
    void OnDestroy() override;

    void MoveHandler() override;
    int MissleLaunch() override;
    void ApplyImpact(const IWeaponInfo& w) override;
    void ApplyTarget(Aircraft* t) override;
    void CancelTarget() override;
    void DestroyBehaviour(const IWeaponInfo& w) override;

    // Within this distance a destroyed aircraft shakes the camera, the harder the closer.
    static constexpr float KillShakeRange = 40.0f;
    void KillHandler(Aircraft* owner, Aircraft* value);

    engine::CameraRig* cameraRig() const { return m_CameraRig.get(); }
    IPlayerMarker* userInterface() const;

    void Reflect(Reflector& r) override;

private:
    Ref<engine::CameraRig> m_CameraRig;
    Ref<Component> m_UserInterface;
    std::string m_LogLine; // the target log lines, written in place
};

} // namespace skyace
