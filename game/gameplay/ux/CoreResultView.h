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

// A screen shown inside the flight view and hidden again, over a battle that may be paused, so it
// animates in real time. Claiming hides it; playing again and declining are not part of this screen
// (the pause panel gives declining its meaning). It is initialised by whoever shows it, so it does
// not register.
class FailView : public CoreResultView {
    SKY_TYPE(FailView, CoreResultView)
public:
    static constexpr float HideDuration = 0.5f;

    // Brings the screen back from hidden, or from halfway through hiding: "Show" and the fade-in.
    void Show();
    // "Hide", then the screen's object is deactivated (neither disposed nor popped).
    void Hide();
    bool IsShown() const;

    void OnEnable() override;
    void Claim() override;
    void Restart() override;
    void NoThanks() override;

private:
    engine::Routine HideRoutine();
    Ref<engine::AnimationController> animator;
    bool m_Hiding = false;
};

} // namespace inflight
} // namespace skyace
