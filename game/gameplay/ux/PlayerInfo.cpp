#include "game/gameplay/ux/PlayerInfo.h"

#include <cmath>

#include "engine/core/Log.h"
#include "game/gameplay/space/EnemyCombatAircraft.h"
#include "game/gameplay/space/PlayerCombatAircraft.h"
#include "game/gameplay/ux/MarkerPlacement.h"

namespace skyace {

void PlayerInfo::Initialize(PlayerCombatAircraft& a) {
    if (auto* l = _internalSettings.left.get()) l->gameObject().SetActive(true);
    if (auto* r = _internalSettings.right.get()) r->gameObject().SetActive(true);
    _euler = engine::Vector3(0);
    mainCamera = engine::Camera::Main();
    aircraft = engine::Ref<PlayerCombatAircraft>(&a);
    rectTransform = engine::Ref<engine::RectTransform>(GetComponent<engine::RectTransform>());
    transform().SetLocalPosition(engine::Vector3(0));
    transform().SetLocalScale(engine::Vector3(1));
    onFixedUpdate().Add(this, &PlayerInfo::FollowAircraftHandler);
    a.OnDamage.Add(this, &PlayerInfo::DamageHandler);
}

void PlayerInfo::SetSearchTargetAngle(int searchTargetAngle) {
    const float a = static_cast<float>(searchTargetAngle);
    const float d = std::nearbyint(_leftEuler.z - _rightEuler.z); // halves to even
    if (d == a) return;
    _leftEuler.z = a * 0.5f;
    if (auto* l = _internalSettings.left.get()) l->transform().SetLocalEulerAngles(_leftEuler);
    _rightEuler.z = a * -0.5f;
    if (auto* r = _internalSettings.right.get()) r->transform().SetLocalEulerAngles(_rightEuler);
}

void PlayerInfo::DamageHandler(float armor, float total) {
    if (engine::Image* bar = _internalSettings.ArmorBar.get()) bar->fillAmount = total != 0 ? armor / total : 0;
}

void PlayerInfo::FollowAircraftHandler() {
    PlayerCombatAircraft* a = aircraft.get();
    engine::RectTransform* rect = rectTransform.get();
    if (!a || !rect) return; // the aircraft disposes its marker before it goes
    marker_placement::Place(*this, *rect, mainCamera, a->transform().position());
    _euler = marker_placement::Turn(transform(), a->transform(), _euler);
}

void PlayerInfo::ApplyTarget(EnemyCombatAircraft* t) {
    if (target && t) CancelTarget();
    EnemyTarget* mark = Assets().Get<EnemyTarget>(_internalSettings.target);
    if (!mark) {
        engine::Log::Error("PlayerInfo: no lock-on mark template '" + _internalSettings.target + "'");
        return;
    }
    engine::Transform* parent = transform().parent();
    EnemyTarget* created = parent ? Create(mark, *parent) : Create(mark);
    target = engine::Ref<EnemyTarget>(created);
    if (t) created->gameObject().name = created->gameObject().name + " (" + t->gameObject().name + ")";
    enemyTarget = engine::Ref<EnemyCombatAircraft>(t);
    if (auto* rect = created->GetComponent<engine::RectTransform>(); rect && t)
        marker_placement::Place(*this, *rect, mainCamera, t->transform().position());
    // One spy at a time, however the target changed.
    if (m_Spying) onFixedUpdate().Remove(this, &PlayerInfo::TargetSpyEnemyHandler);
    onFixedUpdate().Add(this, &PlayerInfo::TargetSpyEnemyHandler);
    m_Spying = true;
}

void PlayerInfo::TargetSpyEnemyHandler() {
    EnemyTarget* mark = target.get();
    EnemyCombatAircraft* enemy = enemyTarget.get();
    if (!mark || !enemy || mark->gameObject().IsDestroyScheduled() || enemy->gameObject().IsDestroyScheduled()) {
        CancelTarget();
        return;
    }
    if (auto* rect = mark->GetComponent<engine::RectTransform>())
        marker_placement::Place(*this, *rect, mainCamera, enemy->transform().position());
}

void PlayerInfo::CancelTarget() {
    if (EnemyTarget* mark = target.get()) {
        mark->gameObject().SetActive(false);
        mark->Dispose();
    }
    enemyTarget.Reset();
    if (m_Spying) onFixedUpdate().Remove(this, &PlayerInfo::TargetSpyEnemyHandler);
    m_Spying = false;
}

EnemyCombatAircraft* PlayerInfo::LockedEnemy() const { return enemyTarget.get(); }

void PlayerInfo::OnDisable() {
    onFixedUpdate().Remove(this, &PlayerInfo::FollowAircraftHandler);
    if (EnemyTarget* mark = target.get()) mark->Dispose();
    CoreBehaviour::OnDisable();
}

} // namespace skyace
