#pragma once
#include <string>

#include "engine/scene/Component.h"
#include "game/gameplay/space/Weapon.h"

namespace skyace {

// A weapon mount inside a part model. It is empty while its transform has no child: a missile that
// leaves its mount empties it.
class Slot : public Component {
    SKY_TYPE(Slot, Component)
public:
    virtual bool isEmpty() const { return transform().childCount() == 0; }
    virtual Weapon* GetWeapon();
    // Mounts `w` here, facing the mount's forward; false, and nothing changes, when occupied.
    bool SetWeapon(Weapon* w);

    Ref<Weapon> weapon;

    void Reflect(Reflector& r) override { r.Field("weapon", weapon); }
};

class GunSlot : public Slot {
    SKY_TYPE(GunSlot, Slot)
};

class MissleSlot : public Slot {
    SKY_TYPE(MissleSlot, Slot)
public:
    std::string Missle; // part name of the missile mounted here

    void Reflect(Reflector& r) override {
        Slot::Reflect(r);
        r.Field("Missle", Missle);
    }
};

} // namespace skyace
