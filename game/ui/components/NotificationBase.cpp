/*
 * Raises OnStart after the fade-in has been set up and OnComplete before the fade-out begins.
 */
#include "game/ui/components/NotificationBase.h"

namespace skyace {

void NotificationBase::Initialize() {
    ViewBase::Initialize();
    if (!OnStart.Empty()) OnStart.Raise();
}

void NotificationBase::Dispose() {
    if (!OnComplete.Empty()) OnComplete.Raise();
    ViewBase::Dispose();
}

} // namespace skyace
