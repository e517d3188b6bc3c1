#include "game/gameplay/space/Gun.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/AutoDestroy.h"

#include "game/gameplay/space/Aircraft.h"
#include "game/gameplay/space/Bullet.h"
#include "game/gameplay/space/Level.h"
#include "game/gameplay/space/PlayerCombatAircraft.h"

namespace skyace {

void GunSettings::Reflect(Reflector& r) {
    r.Field("bulletTemplate", bulletTemplate);
    r.Field("targetRadius", targetRadius);
    r.Field("destroyDelay", destroyDelay);
}

void Gun::Initialize() {
    Weapon::Initialize();
    owner = Ref<Aircraft>(GetComponentInParent<Aircraft>(true));
    // The firing routine's place in the frame list, made before the first pull of the trigger.
    onUpdate().Reserve(1);
    // As many bullets and hit effects ready as this gun can have alive at once at the physics rate
    // (one shot per delay, each living its lifetime), so a fight takes them from the pool.
    Bullet* bullet = gunSettings.bulletTemplate.get();
    if (!bullet) return;
    const float period = std::max(GetDelay(), Time().fixedDeltaTime);
    auto alive = [period](float lifetime) {
        return static_cast<size_t>(std::ceil(std::max(lifetime, 0.0f) / period)) + 1;
    };
    engine::Scene& scene = Engine::Current().scene();
    // Both fly under the level, where the shot is fired.
    Level* level = Entities().Get<Level>();
    Transform* holder = level ? &level->transform() : nullptr;
    m_BulletRoom.Take(scene, bullet->gameObject(), alive(gunSettings.destroyDelay), holder);
    if (GameObject* hit = bullet->m_Explode.get()) {
        const auto* fade = hit->GetComponent<engine::AutoDestroy>();
        m_HitRoom.Take(scene, *hit, alive(fade ? fade->lifetime : gunSettings.destroyDelay), holder);
    }
}

void Gun::Launch(Vector3 /*direction*/) {
    if (isShooting) return;
    isShooting = true;
    if (!isSubscribe) {
        onUpdate().Add(this, &Gun::Fire);
        isSubscribe = true;
    }
}

void Gun::ApplyTarget(ISpaceObject* t) { target = Ref<ISpaceObject>(t); }

void Gun::Fire() {
    if (time <= 0) {
        if (!isShooting) {
            onUpdate().Remove(this, &Gun::Fire);
            isSubscribe = false;
            return;
        }
        Shoot();
        time = GetDelay();
    }
    time -= Time().fixedDeltaTime;
}

void Gun::Shoot() {
    Aircraft* shooter = owner.get();
    if (shooter && shooter->GetComponent<PlayerCombatAircraft>()) Engine::Current().haptics().Pulse(HapticType::Selection);
    Bullet* bulletTemplate = gunSettings.bulletTemplate.get();
    if (!bulletTemplate) return;
    Level* level = Entities().Get<Level>();
    GameObject* copy =
        Engine::Current().scene().Spawn(bulletTemplate->gameObject(), level ? &level->transform() : nullptr);
    copy->transform().SetPosition(transform().position());
    copy->transform().SetRotation(transform().rotation());
    auto* bullet = copy->GetComponent<Bullet>();
    if (!bullet) return;
    ++m_Shots;
    float speed = (shooter ? shooter->Speed() : 0.0f) + GetSpeed();
    bullet->Launch(shooter, *this, transform().forward(), target.get(), speed, gunSettings.destroyDelay);
}

} // namespace skyace
