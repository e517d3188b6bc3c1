#pragma once
#include "engine/scene/SpawnReservation.h"
#include "game/gameplay/space/Weapon.h"

namespace skyace {

class Bullet;

struct GunSettings {
    Ref<Bullet> bulletTemplate;
    float targetRadius = 0; // kept with the tuning; nothing reads it
    float destroyDelay = 2; // bullet lifetime, seconds
    void Reflect(Reflector& r);
};

// The rapid-fire weapon: while its trigger is held it fires one bullet per delay. The countdown
// runs in fixed steps once per frame, so the cadence does not depend on the frame rate.
class Gun : public Weapon {
    SKY_TYPE(Gun, Weapon)
public:
    Gun() = default;
    Gun(const Gun& o) : Weapon(o), gunSettings(o.gunSettings) {}

    GunSettings gunSettings;

    void Initialize() override;
    void Launch(Vector3 direction) override;
    virtual void StopLaunch() { isShooting = false; }
    void ApplyTarget(ISpaceObject* t);

    bool IsShooting() const { return isShooting; }
    bool IsSubscribed() const { return isSubscribe; }
    ISpaceObject* Target() const { return target.get(); }
    int ShotCount() const { return m_Shots; }

    void Reflect(Reflector& r) override {
        Weapon::Reflect(r);
        r.Field("gunSettings", gunSettings);
    }

private:
    void Fire();
    void Shoot();

    bool isSubscribe = false;
    bool isShooting = false;
    Ref<Aircraft> owner;
    float time = 0;
    Ref<ISpaceObject> target;
    int m_Shots = 0;
    // Bullets and hit effects ready for this gun's fire.
    engine::SpawnReservation m_BulletRoom, m_HitRoom;
};

} // namespace skyace
