#include "game/gameplay/space/BackgroundCamera.h"

#include "engine/assets/Reflect.h"
#include "game/gameplay/space/PlayerCombatAircraft.h"

namespace skyace {

void BackgroundCamera::Play(PlayerCombatAircraft* t) {
    target = Ref<PlayerCombatAircraft>(t);
    direction = Vector3(0);
    onUpdate().Add(this, &BackgroundCamera::Spin);
    Transform* clouds = _clouds.get();
    Transform* earth = _earth.get();
    if (!clouds) return;
    for (size_t i = 0; i < clouds->childCount(); ++i) {
        Transform& cloud = clouds->GetChild(i);
        if (earth) cloud.LookAt(earth->position(), math::Normalized(earth->right()));
        cloud.SetLocalScale(cloud.localScale() * Rng().Range(1.0f, 3.0f));
    }
}

void BackgroundCamera::Stop() { onUpdate().Remove(this, &BackgroundCamera::Spin); }

void BackgroundCamera::Spin() {
    PlayerCombatAircraft* t = target.get();
    if (!t || !t->isMoved()) return;
    Vector3 d = t->Direction();
    direction = {-d.z, 0, -d.x};
    transform().RotateLocal(direction, t->GetSpeed() / 10.0f * Time().fixedDeltaTime);
}

void BackgroundCamera::Reflect(Reflector& r) {
    CoreBehaviour::Reflect(r);
    r.Field("_clouds", _clouds);
    r.Field("_earth", _earth);
}

} // namespace skyace
