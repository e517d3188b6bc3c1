#pragma once
#include "game/core/CoreBehaviour.h"
#include "game/gameplay/space/FieldEdge.h"

namespace skyace {

class DynamicJoystick;
class IMoveable;
class PlayerCombatAircraft;

// Binds the on-screen joystick and the keys to the player's aircraft: every stick report becomes
// the commanded direction, letting go holds the current heading; left Alt launches a missile and
// Space holds the gun's trigger. On a desktop the arrow keys and WASD push the stick. An aircraft
// that flies off the field is turned back, the stick ignored, until it is inside again.
class PlayerControl : public CoreBehaviour {
    SKY_TYPE(PlayerControl, CoreBehaviour)
public:
    void Initialize() override;
    void Play();
    void Stop();
    void MoveControlHandler(Vector2 d);
    void StopMoveControl();
    void UpdateHandler();
    // The stick may outlive the level (its screen fades out after the battle): it must not call a
    // control that is gone.
    void OnDestroy() override;

    // Each physics step: the field's edge may take the steering over.
    void FieldEdgeHandler();
    // Whether the aircraft is being turned back to the field.
    bool IsReturning() const { return m_FieldEdge.IsReturning(); }
    FieldEdge& fieldEdge() { return m_FieldEdge; }

    PlayerCombatAircraft* player() const { return m_Player.get(); }
    DynamicJoystick* joystick() const { return m_Joystick.get(); }

private:
    void SteerWithKeys();

    Ref<IMoveable> targetMovable;
    Ref<DynamicJoystick> m_Joystick;
    Ref<PlayerCombatAircraft> m_Player;
    bool m_KeysSteering = false;
    FieldEdge m_FieldEdge;
    // The stick as last reported, handed back to the aircraft when the field lets go of it.
    Vector2 m_Stick{0};
    bool m_StickHeld = false;
};

} // namespace skyace
