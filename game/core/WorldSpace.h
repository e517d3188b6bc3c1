#pragma once
#include "game/core/CoreBehaviour.h"

namespace skyace {

// The scene's world root.
class WorldSpace : public CoreBehaviour {
    SKY_TYPE(WorldSpace, CoreBehaviour)
};

} // namespace skyace
