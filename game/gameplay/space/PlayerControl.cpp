#include "game/gameplay/space/PlayerControl.h"

#include "engine/core/Log.h"
#include "game/gameplay/space/Joystick.h"
#include "game/gameplay/space/Level.h"
#include "game/gameplay/space/PlayerCombatAircraft.h"

namespace skyace {

void PlayerControl::Initialize() {
    CoreBehaviour::Initialize();
    m_Player = Ref<PlayerCombatAircraft>(GetComponentInChildren<PlayerCombatAircraft>(true));
    targetMovable = Ref<IMoveable>(m_Player.get());
    m_Joystick = Ref<DynamicJoystick>(Entities().Get<DynamicJoystick>());
    if (DynamicJoystick* j = m_Joystick.get()) {
        // Made once, never removed.
        j->OnUp.Add(this, &PlayerControl::StopMoveControl);
        j->OnChange.Add(this, &PlayerControl::MoveControlHandler);
    } else {
        Log::Info("PlayerControl: no joystick on screen; the aircraft is steered by keys");
    }
    Play();
    onUpdate().Add(this, &PlayerControl::UpdateHandler);
    onFixedUpdate().Add(this, &PlayerControl::FieldEdgeHandler);
}

void PlayerControl::OnDestroy() {
    if (DynamicJoystick* j = m_Joystick.get()) {
        j->OnUp.Remove(this, &PlayerControl::StopMoveControl);
        j->OnChange.Remove(this, &PlayerControl::MoveControlHandler);
    }
}

void PlayerControl::Play() {
    if (PlayerCombatAircraft* p = m_Player.get()) p->ApplyMove(true);
}

void PlayerControl::Stop() {
    if (PlayerCombatAircraft* p = m_Player.get()) p->ApplyMove(false);
}

void PlayerControl::MoveControlHandler(Vector2 d) {
    m_Stick = d;
    m_StickHeld = true;
    if (m_FieldEdge.IsReturning()) return;
    if (IMoveable* m = targetMovable.get()) m->Move(d);
}

void PlayerControl::StopMoveControl() {
    m_StickHeld = false;
    if (m_FieldEdge.IsReturning()) return;
    if (IMoveable* m = targetMovable.get()) m->StopMove();
}

void PlayerControl::FieldEdgeHandler() {
    PlayerCombatAircraft* p = m_Player.get();
    Level* level = GetComponentInParent<Level>(true);
    if (!p || p->IsDisposed() || !level) return;
    m_FieldEdge.Step(*p, level->MapLength(), Time().fixedDeltaTime);
    if (!m_FieldEdge.JustReturned()) return;
    // Back inside: the stick steers again from where it is now.
    if (m_StickHeld) p->Move(m_Stick);
    else p->StopMove();
}

void PlayerControl::UpdateHandler() {
    const engine::Input& in = Engine::Current().gameInput();
    PlayerCombatAircraft* p = m_Player.get();
    if (p) {
        if (in.GetKeyDown(Key::LeftAlt)) p->MissleLaunch();
        if (in.GetKeyDown(Key::Space)) p->GunLaunch();
        else if (in.GetKeyUp(Key::Space)) p->StopGunLaunch();
    }
    SteerWithKeys();
}

void PlayerControl::SteerWithKeys() {
    const Vector2 stick = Engine::Current().gameInput().KeyStick();
    DynamicJoystick* j = m_Joystick.get();
    if (glm::length(stick) > 0) {
        m_KeysSteering = true;
        if (j) j->Deflect(stick);
        else MoveControlHandler(stick);
    } else if (m_KeysSteering) {
        m_KeysSteering = false;
        if (j) j->Release();
        else StopMoveControl();
    }
}

} // namespace skyace
