#pragma once
#include "game/gameplay/ux/ResultView.h"

namespace skyace {

// The victory result: collecting moves on to the next level.
class CompleteView : public ResultView {
    SKY_TYPE(CompleteView, ResultView)
protected:
    bool AdvancesLevel() const override { return true; }
};

} // namespace skyace
