#include "game/gameplay/ux/EnemyInfo.h"

#include "game/gameplay/space/EnemyCombatAircraft.h"
#include "game/gameplay/ux/MarkerPlacement.h"

namespace skyace {

void EnemyInfo::Initialize(EnemyCombatAircraft& a) {
    _euler = engine::Vector3(0);
    mainCamera = engine::Camera::Main();
    aircraft = engine::Ref<EnemyCombatAircraft>(&a);
    rectTransform = engine::Ref<engine::RectTransform>(GetComponent<engine::RectTransform>());
    transform().SetLocalPosition(engine::Vector3(0));
    transform().SetLocalScale(engine::Vector3(1));
    onFixedUpdate().Add(this, &EnemyInfo::FollowAircraftHandler);
}

void EnemyInfo::ApplyAircraftInfo(float valueNormalized) {
    if (engine::Image* fill = _internalSettings.armorFill.get()) fill->fillAmount = valueNormalized;
}

void EnemyInfo::FollowAircraftHandler() {
    EnemyCombatAircraft* a = aircraft.get();
    if (a && !a->IsDisposed() && !a->gameObject().IsDestroyScheduled()) {
        if (engine::RectTransform* rect = rectTransform.get())
            marker_placement::Place(*this, *rect, mainCamera, a->transform().position());
        _euler = marker_placement::Turn(transform(), a->transform(), _euler);
    } else {
        Dispose();
    }
}

} // namespace skyace
