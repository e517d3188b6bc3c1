/*
 * Plays a named sound at a transform; an empty name or a missing SoundSystem instance means
 * silence, not an error.
 */
#include "game/gameplay/space/SpaceSound.h"

#include "game/core/StaticInstances.h"
#include "game/sound/SoundBehaviour.h"
#include "game/sound/SoundSystem.h"

namespace skyace {

void PlaySpaceSound(const std::string& name, engine::Transform& at) {
    if (name.empty() || !StaticInstances::HasInstance<SoundSystem>()) return;
    StaticInstances::GetInstance<SoundSystem>()->Play(name, &at);
}

} // namespace skyace
