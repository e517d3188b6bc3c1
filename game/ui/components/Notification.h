#pragma once
#include "game/ui/components/NotificationBase.h"
#include "game/ui/components/ScreenData.h"

namespace skyace {

// A notification opened with a value, stored once for all Notification<T> screens of the same T.
template <class T> class Notification : public ScreenData<NotificationBase, T> {
    using WithData = ScreenData<NotificationBase, T>;
    SKY_ABSTRACT_TYPE(Notification, WithData)
};

} // namespace skyace
