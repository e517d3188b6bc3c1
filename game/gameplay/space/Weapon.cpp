/*
 * Reads and replaces a weapon's owner where Aircraft is a complete type.
 */
#include "game/gameplay/space/Weapon.h"

#include "game/gameplay/space/Aircraft.h"

namespace skyace {

Aircraft* Weapon::Owner() const { return m_Owner.get(); }
void Weapon::SetOwner(Aircraft* owner) { m_Owner = Ref<Aircraft>(owner); }

} // namespace skyace
