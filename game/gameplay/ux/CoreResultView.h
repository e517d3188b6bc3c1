#pragma once
#include "engine/time/Scheduler.h"
#include "engine/ui/AnimationController.h"
#include "game/ui/components/ViewBase.h"

namespace skyace {

// A result shown as a view of its own rather than as a modal: claim the reward, play again, or
// decline. No screen of the game opens one.
class CoreResultView : public ViewBase {
    SKY_ABSTRACT_TYPE(CoreResultView, ViewBase)
public:
    virtual void Claim() = 0;
    virtual void Restart() = 0;
    virtual void NoThanks() = 0;
};

// A plain view with nothing of its own; the hangar's StartView serves as the home screen.
class HomeView : public ViewBase {
    SKY_TYPE(HomeView, ViewBase)
};

namespace inflight {

// The defeat shown inside the flight view. Claiming hides it; playing again and declining are not
// part of the game. It is initialised by whoever shows it, so it does not register.
class FailView : public CoreResultView {
    SKY_TYPE(FailView, CoreResultView)
public:
    static constexpr float HideDuration = 0.5f;

    void OnEnable() override;
    void Claim() override;
    void Restart() override;
    void NoThanks() override;

private:
    engine::Routine ClaimRoutine();
    Ref<engine::AnimationController> animator;
};

} // namespace inflight
} // namespace skyace
