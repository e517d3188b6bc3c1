#pragma once
#include <string>

#include "engine/scene/Component.h"
#include "game/gameplay/space/SpaceInterfaces.h"

namespace skyace {

using namespace engine;

// What a bullet carries of the gun that fired it: who fired and how hard it hits. Kept by value, so
// a hit still counts after the gun's aircraft is gone.
struct ShotInfo : IWeaponInfo {
    Ref<Aircraft> owner;
    float damage = 0;
    Aircraft* Owner() const override;
    float GetDamage() const override { return damage; }
};

// A gun's projectile: flies straight at its speed, curves toward the gun's target if it has one,
// and on touching another aircraft deals the gun's damage, leaves a hit effect and disappears.
class Bullet : public Component {
    SKY_TYPE(Bullet, Component)
    SKY_RECYCLABLE(Bullet)
public:
    Bullet() = default;
    Bullet(const Bullet& o)
        : Component(o), m_Shoot(o.m_Shoot), m_ShootImpact(o.m_ShootImpact), m_Explode(o.m_Explode),
          m_RotateSpeed(o.m_RotateSpeed) {}
    Bullet& operator=(const Bullet&) = default;

    std::string m_Shoot;       // sound when fired
    std::string m_ShootImpact; // sound on a hit
    Ref<GameObject> m_Explode; // hit effect
    float m_RotateSpeed = 2;   // homing, radians per second

    void Launch(Aircraft* owner, const IWeaponInfo& weapon, Vector3 direction, ISpaceObject* target, float speed,
                float destroyTime);

    float Speed() const { return speed; }
    Aircraft* Owner() const;
    ISpaceObject* Target() const { return target.get(); }
    const IWeaponInfo& Weapon() const { return weapon; }

    void FixedUpdate() override;
    void OnTriggerEnter(Collider& other) override;
    void Reflect(Reflector& r) override;

private:
    ShotInfo weapon;
    float speed = 0;
    Ref<Aircraft> owner;
    Ref<ISpaceObject> target;
};

} // namespace skyace
