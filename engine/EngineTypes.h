#pragma once
#include "engine/assets/TypeRegistry.h"

namespace engine {

// Registers the engine's own component and data-asset classes, so templates can name them.
void RegisterEngineTypes(TypeRegistry& types);

} // namespace engine
