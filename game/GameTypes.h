#pragma once
#include "engine/assets/TypeRegistry.h"

namespace skyace {

// Registers every component and data asset class that templates may name.
void RegisterGameTypes(engine::TypeRegistry& types);

} // namespace skyace
