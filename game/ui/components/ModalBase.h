#pragma once
#include "engine/time/Scheduler.h"
#include "game/ui/components/ViewBase.h"

namespace engine {
class AnimationController;
}

namespace skyace {

// A screen laid over the current view. Closing plays its "Hide" state and waits for it before the
// fade-out; Pop closes it through the view manager once, however often it is called.
class ModalBase : public ViewBase {
    SKY_ABSTRACT_TYPE(ModalBase, ViewBase)
public:
    static constexpr float HideDuration = 0.5f;

    void Dispose() override;
    virtual void Pop();

protected:
    // The start of the closing: "Hide" on `animator` (when there is one) fades the panel and its dim
    // away together, and from now on taps go to the screen coming up beneath.
    void StartClosing(engine::AnimationController* animator);

    bool isPoped = false;

private:
    engine::Routine DisposeRoutine();
};

} // namespace skyace
