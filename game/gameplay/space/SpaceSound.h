#pragma once
#include <string>

#include "engine/scene/Transform.h"

namespace skyace {

// Plays the named sound attached to `at` through the scene's sound system. An empty name, or a
// scene without a sound system, plays nothing.
void PlaySpaceSound(const std::string& name, engine::Transform& at);

} // namespace skyace
