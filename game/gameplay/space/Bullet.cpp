/*
 * Fires, steers and ends a projectile. Launch has to come first, since it sets the shooter, the
 * copied shot data, the target and the speed that the physics steps and a later collision read.
 * From then on the bullet turns and moves each step until it touches another aircraft or its
 * lifetime runs out.
 */
#include "game/gameplay/space/Bullet.h"

#include "engine/Engine.h"
#include "engine/assets/Reflect.h"
#include "engine/physics/Collider.h"
#include "game/gameplay/space/Aircraft.h"
#include "game/gameplay/space/SpaceSound.h"

namespace skyace {

Aircraft* ShotInfo::Owner() const { return owner.get(); }

Aircraft* Bullet::Owner() const { return owner.get(); }

void Bullet::Launch(Aircraft* shooter, const IWeaponInfo& info, Vector3 direction, ISpaceObject* aim, float v,
                    float destroyTime) {
    owner = Ref<Aircraft>(shooter);
    // The gun's owner is kept apart from the shooter: the collision test compares against the
    // shooter, while the struck aircraft is told of this one.
    weapon.owner = Ref<Aircraft>(info.Owner());
    weapon.damage = info.GetDamage();
    target = Ref<ISpaceObject>(aim);
    speed = v;
    transform().SetForward(direction);
    PlaySpaceSound(m_Shoot, transform());
    engine::Destroy(&gameObject(), destroyTime);
}

void Bullet::FixedUpdate() {
    const float dt = Engine::Current().clock().fixedDeltaTime;
    Transform& t = transform();
    ISpaceObject* aim = target.get();
    if (aim && !aim->IsDisposed()) {
        Vector3 to = math::Normalized(aim->transform().position() - t.position());
        // The turn is capped per step: at the default rate of 2 and a step of 0.02 s it is at most
        // 0.04 radians, so a quick target can slip out of the curve.
        t.SetForward(math::RotateTowards(t.forward(), to, m_RotateSpeed * dt));
    }
    t.SetPosition(t.position() + t.forward() * speed * dt);
}

void Bullet::OnTriggerEnter(Collider& other) {
    // Searches up through the parents, so a collider on a part of the model counts as its
    // aircraft.
    Aircraft* a = other.gameObject().GetComponentInParent<Aircraft>(true);
    if (!a || owner == a) return; // bullets pass through everything but other aircraft
    a->ApplyImpact(weapon);
    if (GameObject* effect = m_Explode.get()) {
        GameObject* fx = Engine::Current().scene().Spawn(*effect, transform().parent());
        fx->transform().SetPosition(transform().position());
        fx->transform().SetRotation(transform().rotation());
    }
    gameObject().SetActive(false);
    PlaySpaceSound(m_ShootImpact, transform());
    engine::Destroy(&gameObject());
}

void Bullet::Reflect(Reflector& r) {
    if (r.RefsOnly()) return; // no handles among the authored fields
    r.Field("m_Shoot", m_Shoot);
    r.Field("m_ShootImpact", m_ShootImpact);
    r.Field("m_Explode", m_Explode);
    r.Field("m_RotateSpeed", m_RotateSpeed);
}

} // namespace skyace
