/*
 * Keeps the player's marker on the aircraft and manages the sight over the chosen enemy.
 * Initialize binds an aircraft and subscribes to its damage and to the engine's before-draw event,
 * which moves the marker. ApplyTarget spawns a sight and adds two more handlers: one places it
 * before each draw, the other checks on fixed updates that sight and enemy still exist.
 * CancelTarget and OnDisable undo these bindings.
 */
#include "game/gameplay/ux/PlayerInfo.h"

#include <cmath>

#include "engine/core/Log.h"
#include "game/gameplay/space/EnemyCombatAircraft.h"
#include "game/gameplay/space/PlayerCombatAircraft.h"
#include "game/gameplay/ux/EnemyTarget.h"
#include "game/gameplay/ux/MarkerPlacement.h"

namespace skyace {

void PlayerInfo::Initialize(PlayerCombatAircraft& value) {
    if (RectTransform* l = _internalSettings.left.get()) l->gameObject().SetActive(true);
    if (RectTransform* r = _internalSettings.right.get()) r->gameObject().SetActive(true);
    _euler = Vector3(0);
    mainCamera = Ref<engine::Camera>(engine::Camera::Main());
    // A second binding replaces the first.
    if (PlayerCombatAircraft* old = aircraft.get()) old->OnDamage.Remove(this, &PlayerInfo::DamageHandler);
    auto& beforeDraw = engine::Engine::Current().onBeforeDraw();
    // Removed before it is added again below, so a second Initialize does not leave the marker
    // following twice a frame.
    beforeDraw.Remove(this, &PlayerInfo::FollowAircraftHandler);
    aircraft = Ref<PlayerCombatAircraft>(&value);
    rectTransform = Ref<RectTransform>(GetComponent<RectTransform>());
    transform().SetLocalPosition(Vector3(0));
    transform().SetLocalScale(Vector3(1));
    beforeDraw.Add(this, &PlayerInfo::FollowAircraftHandler);
    value.OnDamage.Add(this, &PlayerInfo::DamageHandler);
}

// Opens the two search lines to a total angle of `a`, half to each side: 30 turns the left one to
// 15 and the right one to -15. The current opening is the difference of the two, 15 - (-15) = 30,
// so asking for 30 again returns early.
void PlayerInfo::SetSearchTargetAngle(int a) {
    float d = std::nearbyint(_leftEuler.z - _rightEuler.z); // halves to even
    if (d == a) return;
    _leftEuler.z = a * 0.5f;
    if (RectTransform* l = _internalSettings.left.get()) l->transform().SetLocalEulerAngles(_leftEuler);
    _rightEuler.z = a * -0.5f;
    if (RectTransform* r = _internalSettings.right.get()) r->transform().SetLocalEulerAngles(_rightEuler);
}

void PlayerInfo::FollowAircraftHandler() {
    PlayerCombatAircraft* a = aircraft.get();
    RectTransform* rect = rectTransform.get();
    if (!a || !rect) return;
    marker_placement::Place(*this, mainCamera.get(), *rect, a->transform().position());
    // The angles written are fed back in next time, so only z changes from frame to frame.
    _euler = marker_placement::Turn(transform(), a->transform(), _euler);
}

void PlayerInfo::DamageHandler(float armor, float total) {
    // Armour of 30 out of 120 fills a quarter of the bar; a total of 0 empties it rather than
    // dividing by zero.
    if (Image* bar = _internalSettings.ArmorBar.get()) bar->SetFillAmount(total != 0 ? armor / total : 0);
}

void PlayerInfo::ApplyTarget(EnemyCombatAircraft* t) {
    if (!t) {
        CancelTarget();
        return;
    }
    if (target && t->IsAlive()) CancelTarget();
    EnemyTarget* sight = Assets().Get<EnemyTarget>(_internalSettings.target);
    if (!sight) {
        engine::Log::Error("PlayerInfo: no target marker template at '" + _internalSettings.target + "'");
        return;
    }
    // The sight becomes a sibling of this marker, not a child, so it does not turn with the
    // player's aircraft.
    Transform* parent = transform().parent();
    EnemyTarget* created = parent ? Spawn(sight, *parent) : Spawn(sight);
    target = Ref<EnemyTarget>(created);
    created->gameObject().name.append(" (").append(t->gameObject().name).append(")");
    enemyTarget = Ref<EnemyCombatAircraft>(t);
    marker_placement::SetDrawn(created->gameObject(), true);
    // Placed at once, so that it does not wait for the next before-draw call to reach the enemy.
    if (auto* rect = created->GetComponent<RectTransform>())
        marker_placement::Place(*this, mainCamera.get(), *rect, t->transform().position());
    // One spy at a time, whatever happened to the previous sight.
    onFixedUpdate().Remove(this, &PlayerInfo::TargetSpyEnemyHandler);
    onFixedUpdate().Add(this, &PlayerInfo::TargetSpyEnemyHandler);
    auto& beforeDraw = engine::Engine::Current().onBeforeDraw();
    beforeDraw.Remove(this, &PlayerInfo::PlaceTargetHandler);
    beforeDraw.Add(this, &PlayerInfo::PlaceTargetHandler);
}

// Placed once the frame's steps are over and the camera has moved, the sight sits where the enemy is
// drawn.
void PlayerInfo::PlaceTargetHandler() {
    EnemyTarget* sight = target.get();
    EnemyCombatAircraft* enemy = enemyTarget.get();
    // An enemy about to be destroyed is no longer followed; the sight stays where it was until the
    // fixed-update check cancels it.
    if (!sight || !enemy || !enemy->gameObject().IsAlive() || enemy->gameObject().IsDestroyScheduled()) return;
    if (auto* rect = sight->GetComponent<RectTransform>())
        marker_placement::Place(*this, mainCamera.get(), *rect, enemy->transform().position());
}

// Either side going away ends the pairing, including an object only scheduled for destruction.
void PlayerInfo::TargetSpyEnemyHandler() {
    EnemyTarget* sight = target.get();
    EnemyCombatAircraft* enemy = enemyTarget.get();
    if (!sight || !sight->gameObject().IsAlive() || !enemy || !enemy->gameObject().IsAlive() ||
        sight->gameObject().IsDestroyScheduled() || enemy->gameObject().IsDestroyScheduled())
        CancelTarget();
}

void PlayerInfo::ShowTarget(bool shown) {
    // Only the sight's parts are switched, so it stays active and keeps being placed while hidden.
    if (EnemyTarget* sight = target.get()) marker_placement::SetDrawn(sight->gameObject(), shown);
}

void PlayerInfo::CancelTarget() {
    if (EnemyTarget* sight = target.get()) {
        // Switched off before Dispose, so the sight leaves the screen whatever Dispose does next.
        sight->gameObject().SetActive(false);
        sight->Dispose();
    }
    enemyTarget.Reset();
    onFixedUpdate().Remove(this, &PlayerInfo::TargetSpyEnemyHandler);
    engine::Engine::Current().onBeforeDraw().Remove(this, &PlayerInfo::PlaceTargetHandler);
}

void PlayerInfo::OnDisable() {
    auto& beforeDraw = engine::Engine::Current().onBeforeDraw();
    beforeDraw.Remove(this, &PlayerInfo::FollowAircraftHandler);
    beforeDraw.Remove(this, &PlayerInfo::PlaceTargetHandler);
    // Damage and following are subscribed only in Initialize, so a marker enabled again needs a
    // new call to it.
    if (PlayerCombatAircraft* a = aircraft.get()) a->OnDamage.Remove(this, &PlayerInfo::DamageHandler);
    if (EnemyTarget* sight = target.get()) sight->Dispose();
    CoreBehaviour::OnDisable();
}

} // namespace skyace
