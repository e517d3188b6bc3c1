#pragma once
#include "game/core/CoreBehaviour.h"

namespace skyace {

// The sight laid over the enemy the player's aircraft has locked on; PlayerInfo creates, moves and
// removes it.
class EnemyTarget : public CoreBehaviour {
    SKY_TYPE(EnemyTarget, CoreBehaviour)
    SKY_RECYCLABLE(EnemyTarget)
};

} // namespace skyace
