#pragma once
#include "game/core/CoreBehaviour.h"

namespace skyace {

// The lock-on mark the player's marker puts over the enemy its aircraft has locked on.
class EnemyTarget : public CoreBehaviour {
    SKY_TYPE(EnemyTarget, CoreBehaviour)
};

} // namespace skyace
