#pragma once
#include "game/core/CoreBehaviour.h"

namespace skyace {

// The in-flight container that holds the aircraft markers and other interactive HUD pieces.
class ViewInteractables : public CoreBehaviour {
    SKY_TYPE(ViewInteractables, CoreBehaviour)
public:
    void Add(CoreBehaviour* interactable);
};

} // namespace skyace
