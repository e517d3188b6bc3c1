#pragma once
#include "engine/assets/TypeRegistry.h"

namespace engine {

class Engine;

// Registers the engine's own component and data-asset classes, so templates can name them.
void RegisterEngineTypes(TypeRegistry& types);
// Hooks the engine's modules into a new engine's frame (the UI's draw list).
void InstallEngineModules(Engine& engine);

} // namespace engine
