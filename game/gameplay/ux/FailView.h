#pragma once
#include "game/gameplay/ux/ResultView.h"

namespace skyace {

// The defeat result: collecting keeps the same level.
class FailView : public ResultView {
    SKY_TYPE(FailView, ResultView)
protected:
    bool AdvancesLevel() const override { return false; }
};

} // namespace skyace
