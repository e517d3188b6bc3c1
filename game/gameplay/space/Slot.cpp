/*
 * Keeps the weapon reference in line with the mount's children: GetWeapon clears it once no child
 * is left.
 */
#include "game/gameplay/space/Slot.h"

namespace skyace {

Weapon* Slot::GetWeapon() {
    if (isEmpty()) weapon.Reset();
    return weapon.get();
}

bool Slot::SetWeapon(Weapon* w) {
    if (!w || !isEmpty()) return false;
    Transform& t = w->transform();
    t.SetParent(&transform());
    t.SetLocalPosition(Vector3(0));
    t.SetForward(transform().forward());
    weapon = Ref<Weapon>(w);
    return true;
}

} // namespace skyace
