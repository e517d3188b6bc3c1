#include "game/core/GameTypes.h"

#include "game/core/CoreBehaviour.h"
#include "game/core/CoreEngine.h"
#include "game/core/WorldSpace.h"
#include "game/services/GAProvider.h"

namespace skyace {

void RegisterGameTypes(engine::TypeRegistry& types) {
    types.Register<CoreEngine>();
    types.Register<CoreBehaviour>();
    types.Register<WorldSpace>();
    types.Register<GAProvider>();
}

} // namespace skyace
