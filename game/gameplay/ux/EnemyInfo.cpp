/*
 * Keeps a marker on one enemy aircraft, from the Initialize that binds it until that aircraft
 * leaves play. The fixed-update handler disposes the marker once the aircraft is gone; the
 * before-draw handler moves and turns it. Both ask AircraftInPlay first, since a frame may be
 * drawn before the next physics step notices the loss.
 */
#include "game/gameplay/ux/EnemyInfo.h"

#include "engine/ui/AnimationController.h"
#include "game/gameplay/space/EnemyCombatAircraft.h"
#include "game/gameplay/space/SpaceSound.h"
#include "game/gameplay/ux/MarkerPlacement.h"

namespace skyace {

void EnemyInfo::Initialize(EnemyCombatAircraft& value) {
    _euler = Vector3(0);
    mainCamera = Ref<engine::Camera>(engine::Camera::Main());
    aircraft = Ref<EnemyCombatAircraft>(&value);
    rectTransform = Ref<RectTransform>(GetComponent<RectTransform>());
    transform().SetLocalPosition(Vector3(0));
    transform().SetLocalScale(Vector3(1));
    Show(true);
    // Removed before being added, here and below, so initialising again does not subscribe a
    // handler twice.
    onFixedUpdate().Remove(this, &EnemyInfo::WatchAircraftHandler);
    onFixedUpdate().Add(this, &EnemyInfo::WatchAircraftHandler);
    auto& beforeDraw = engine::Engine::Current().onBeforeDraw();
    beforeDraw.Remove(this, &EnemyInfo::PlaceHandler);
    beforeDraw.Add(this, &EnemyInfo::PlaceHandler);
}

void EnemyInfo::ApplyAircraftInfo(float valueNormalized) {
    if (Image* fill = _internalSettings.armorFill.get()) fill->SetFillAmount(valueNormalized);
}

void EnemyInfo::ApplyHit(bool byPlayer) {
    if (auto* animation = GetComponent<engine::AnimationController>())
        if (animation->HasState("Hit")) animation->Play("Hit");
    // Hits from anyone else flash the ring silently.
    if (byPlayer) PlaySpaceSound(m_HitSound, transform());
}

void EnemyInfo::Show(bool shown) { marker_placement::SetDrawn(gameObject(), shown); }

// An aircraft whose object is only scheduled for destruction already counts as gone.
bool EnemyInfo::AircraftInPlay() const {
    EnemyCombatAircraft* a = aircraft.get();
    return a && !a->IsDisposed() && a->gameObject().IsAlive() && !a->gameObject().IsDestroyScheduled();
}

void EnemyInfo::WatchAircraftHandler() {
    if (!AircraftInPlay()) Dispose();
}

// Placed once the frame's steps are over and the camera has moved, the marker sits where the enemy
// is drawn.
void EnemyInfo::PlaceHandler() {
    if (!AircraftInPlay()) return;
    if (RectTransform* rect = rectTransform.get())
        marker_placement::Place(*this, mainCamera.get(), *rect, aircraft->transform().position());
    // The last angles go in and the result is kept as the next frame's starting point.
    _euler = marker_placement::Turn(transform(), aircraft->transform(), _euler);
}

void EnemyInfo::OnDisable() {
    onFixedUpdate().Remove(this, &EnemyInfo::WatchAircraftHandler);
    engine::Engine::Current().onBeforeDraw().Remove(this, &EnemyInfo::PlaceHandler);
    CoreBehaviour::OnDisable();
}

} // namespace skyace
