#pragma once
#include <string>
#include <vector>

#include "game/gameplay/space/Weapon.h"

namespace engine {
class Collider;
}

namespace skyace {

class CombatAircraft;

struct MissleSettings {
    std::string ExplosiondSound;
    std::string LaunchSound;
    Ref<GameObject> tailEffect;      // trail, a child of the missile; shown from launch
    Ref<GameObject> explosionEffect; // a child of the missile; shown at the explosion
    bool autoTracking = true;
    float turnSpeed = 0.5f;   // seconds per radian at full ability
    float targetRadius = 4;   // proximity and damage radius
    float impactRadius = 4;   // scale of the explosion effect
    float destroyDelay = 6;   // lifetime from launch
    float focusTime = 1;      // arming time, over which the turning ability ramps up
    void Reflect(Reflector& r) {
        r.Field("ExplosiondSound", ExplosiondSound);
        r.Field("LaunchSound", LaunchSound);
        r.Field("tailEffect", tailEffect);
        r.Field("explosionEffect", explosionEffect);
        r.Field("autoTracking", autoTracking);
        r.Field("turnSpeed", turnSpeed);
        r.Field("targetRadius", targetRadius);
        r.Field("impactRadius", impactRadius);
        r.Field("destroyDelay", destroyDelay);
        r.Field("focusTime", focusTime);
    }
};

// A guided missile on a missile mount. Launched, it leaves the mount for the level, flies at its own
// speed plus its owner's, and homes on its owner's target with a turning ability that grows over its
// arming time. Once armed it explodes as soon as any object of the battle comes within its radius,
// damaging every damageable object there, or when its lifetime runs out.
class Missle : public Weapon, public virtual IMissle {
    SKY_TYPE(Missle, Weapon)
public:
    Missle() = default;
    Missle(const Missle& o) : Weapon(o), missleSettings(o.missleSettings) {}

    MissleSettings missleSettings;

    void Initialize() override;
    float GetSpeed() const override;
    void Launch(Vector3 direction) override;
    void ApplyTarget(ISpaceObject* t) override;
    virtual bool AutoTracking() const { return missleSettings.autoTracking; }
    virtual float TurnSpeed() const { return missleSettings.turnSpeed; }
    virtual void MoveHandler();
    void Dispose() override;

    bool isMoved() const { return m_IsMoved; }
    Vector3 Direction() const { return m_Direction; }
    float ElapsedTime() const { return time; }
    ISpaceObject* FocusedTarget() const { return focusedTarget.get(); }
    CombatAircraft* owner() const { return m_Owner.get(); }

    void Reflect(Reflector& r) override {
        Weapon::Reflect(r);
        r.Field("missleSettings", missleSettings);
    }

private:
    bool m_IsMoved = false;
    float time = 0;
    float nearDistance = 0;
    ISpaceObject* target = nullptr; // scratch of the proximity step
    Ref<ISpaceObject> focusedTarget;
    // Result of the last proximity query: filled and read within one step, so every missile shares it.
    static std::vector<engine::Collider*> targets;
    Ref<CombatAircraft> m_Owner;
    float m_OwnerSpeed = 0; // the owner's last speed: a missile outlives its owner
    Vector3 m_Direction{0};
    std::vector<IDamageable*> m_Damageables;
};

} // namespace skyace
