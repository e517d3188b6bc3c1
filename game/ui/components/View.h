#pragma once
#include "game/ui/components/ViewBase.h"
#include "game/ui/components/ScreenData.h"

namespace skyace {

// A view opened with a value, stored once for all View<T> screens of the same T.
template <class T> class View : public ScreenData<ViewBase, T> {
    using WithData = ScreenData<ViewBase, T>;
    SKY_ABSTRACT_TYPE(View, WithData)
};

} // namespace skyace
