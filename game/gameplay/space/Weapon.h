#pragma once
#include "game/core/CoreBehaviour.h"
#include "game/gameplay/space/SpaceInterfaces.h"

namespace skyace {

class Aircraft;

// A weapon's tuning: damage per hit, seconds between shots, and speed added to the owner's.
struct WeaponSettings {
    float damage = 1;
    float delay = 0.1f;
    float speed = 10;
    void Reflect(Reflector& r) {
        r.Field("damage", damage);
        r.Field("delay", delay);
        r.Field("speed", speed);
    }
};

// What every weapon shares: its tuning and the aircraft that carries and fires it.
class Weapon : public CoreBehaviour, public virtual IWeapon, public IWeaponInfo {
    SKY_ABSTRACT_TYPE(Weapon, CoreBehaviour)
public:
    Weapon() = default;
    Weapon(const Weapon& o) : CoreBehaviour(o), weaponSettings(o.weaponSettings) {}

    WeaponSettings weaponSettings;

    Transform& transform() const override { return Component::transform(); }
    GameObject& gameObject() const override { return Component::gameObject(); }
    bool IsDisposed() const override { return CoreBehaviour::IsDisposed(); }

    Aircraft* Owner() const override;
    void SetOwner(Aircraft* owner);
    float GetDamage() const override { return weaponSettings.damage; }
    virtual float GetDelay() const { return weaponSettings.delay; }
    virtual float GetSpeed() const { return weaponSettings.speed; }

    void Reflect(Reflector& r) override {
        CoreBehaviour::Reflect(r);
        r.Field("weaponSettings", weaponSettings);
    }

private:
    Ref<Aircraft> m_Owner;
};

} // namespace skyace
