#pragma once
#include "engine/math/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/core/Interfaces.h"

namespace skyace {

class Aircraft;
class IWeaponInfo;

// Everything that takes part in a battle: aircraft, weapons, missiles. The contracts share their
// bases virtually, so a missile is one space object however it is reached.
class ISpaceObject : public IDispose {
public:
    virtual engine::Transform& transform() const = 0;
    virtual engine::GameObject& gameObject() const = 0;
};

// What a pilot or the joystick steers.
class IMoveable : public virtual ISpaceObject {
public:
    virtual bool isMoved() const = 0;
    // The current forward axis; the zero vector once disposed.
    virtual engine::Vector3 Direction() const = 0;
    virtual float GetSpeed() const = 0;
    // The commanded direction in the ground plane: stick x is world x, stick y is world z.
    virtual void Move(engine::Vector2 direction) = 0;
    // Keep the current heading.
    virtual void StopMove() = 0;
};

class IDamageable {
public:
    virtual ~IDamageable() = default;
    virtual void ApplyImpact(const IWeaponInfo& weaponInfo) = 0;
};

class IWeapon : public virtual ISpaceObject {
public:
    virtual void Launch(engine::Vector3 direction) = 0;
};

// Who fired, and how hard it hits.
class IWeaponInfo {
public:
    virtual ~IWeaponInfo() = default;
    virtual Aircraft* Owner() const = 0;
    virtual float GetDamage() const = 0;
};

class IMissle : public virtual IWeapon {
public:
    virtual void ApplyTarget(ISpaceObject* target) = 0;
};

} // namespace skyace
