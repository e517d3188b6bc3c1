/*
 * Moves a component's object under this container; null is ignored.
 */
#include "game/ui/components/ViewInteractables.h"

namespace skyace {

void ViewInteractables::Add(CoreBehaviour* interactable) {
    if (interactable) interactable->transform().SetParent(&transform());
}

} // namespace skyace
