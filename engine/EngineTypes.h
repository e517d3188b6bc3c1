#pragma once
#include "engine/assets/TypeRegistry.h"

namespace engine {

// Registers the engine's own component classes for templates.
void RegisterEngineTypes(TypeRegistry& types);

} // namespace engine
