/*
 * Turns stick, key and controller input into commands for the player's aircraft. Stick reports and
 * releases arrive at MoveControlHandler and StopMoveControl, which record them and pass them on
 * unless the field edge is steering. UpdateHandler reads weapons and keys each frame, while
 * FieldEdgeHandler runs in the fixed step and hands the steering back after a return. Initialize
 * must run first, since it finds the aircraft and joystick and adds the handlers.
 */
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
    // Recorded even while the aircraft is being turned back, so that FieldEdgeHandler can resume
    // from the latest report.
    m_Stick = d;
    m_StickHeld = true;
    if (m_FieldEdge.IsReturning()) return;
    if (IMoveable* m = targetMovable.get()) m->Move(d);
}

void PlayerControl::StopMoveControl() {
    // Cleared before the check, so a stick let go during a return leads to StopMove afterwards,
    // not to the old direction.
    m_StickHeld = false;
    if (m_FieldEdge.IsReturning()) return;
    if (IMoveable* m = targetMovable.get()) m->StopMove();
}

void PlayerControl::FieldEdgeHandler() {
    PlayerCombatAircraft* p = m_Player.get();
    Level* level = GetComponentInParent<Level>(true);
    if (!p || p->IsDisposed() || !level) return;
    m_FieldEdge.Step(*p, level->MapLength(), Time().fixedDeltaTime);
    // Only the step that ends a return goes on; in other steps the steering stays with whoever has
    // it.
    if (!m_FieldEdge.JustReturned()) return;
    // Back inside: the stick steers again from where it is now.
    if (m_StickHeld) p->Move(m_Stick);
    else p->StopMove();
}

void PlayerControl::UpdateHandler() {
    const engine::Input& in = Engine::Current().gameInput();
    PlayerCombatAircraft* p = m_Player.get();
    if (p) {
        // A controller's B or left trigger launches as left Alt does; its A or right trigger fires
        // as Space does, and the gun stops once none of the three is held.
        using engine::PadButton;
        if (in.GetKeyDown(Key::LeftAlt) || in.GetPadButtonDown(PadButton::B) ||
            in.GetPadButtonDown(PadButton::LeftTrigger))
            p->MissleLaunch();
        const bool firePressed = in.GetKeyDown(Key::Space) || in.GetPadButtonDown(PadButton::A) ||
                                 in.GetPadButtonDown(PadButton::RightTrigger);
        const bool fireReleased = in.GetKeyUp(Key::Space) || in.GetPadButtonUp(PadButton::A) ||
                                  in.GetPadButtonUp(PadButton::RightTrigger);
        const bool fireHeld =
            in.GetKey(Key::Space) || in.GetPadButton(PadButton::A) || in.GetPadButton(PadButton::RightTrigger);
        // A press wins over a release in the same frame. Letting go of Space while A is still held
        // keeps the gun firing, as fireHeld stays true.
        if (firePressed) p->GunLaunch();
        else if (fireReleased && !fireHeld) p->StopGunLaunch();
    }
    SteerWithKeys();
}

void PlayerControl::SteerWithKeys() {
    // The keys' stick, else a controller's left stick: both move the on-screen stick as a thumb would.
    const engine::Input& in = Engine::Current().gameInput();
    Vector2 stick = in.KeyStick();
    // The controller's stick counts only while the keys give exactly zero; the two are never added
    // together.
    if (glm::length(stick) == 0) stick = in.PadStick();
    DynamicJoystick* j = m_Joystick.get();
    if (glm::length(stick) > 0) {
        m_KeysSteering = true;
        if (j) j->Deflect(stick);
        else MoveControlHandler(stick);
    } else if (m_KeysSteering) {
        // The release is sent once, and only after keys or controller steered. Sent in every idle
        // frame, it would take the stick from a thumb on the screen.
        m_KeysSteering = false;
        if (j) j->Release();
        else StopMoveControl();
    }
}

} // namespace skyace
