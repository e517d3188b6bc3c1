#pragma once
#include "game/ui/components/ModalBase.h"
#include "game/ui/components/ScreenData.h"

namespace skyace {

// A modal opened with a value, stored once for all Modal<T> screens of the same T.
template <class T> class Modal : public ScreenData<ModalBase, T> {
    using WithData = ScreenData<ModalBase, T>;
    SKY_ABSTRACT_TYPE(Modal, WithData)
};

} // namespace skyace
