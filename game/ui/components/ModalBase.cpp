/*
 * Closes a modal in two stages: the "Hide" state gets 0.5 s of real time, then ViewBase fades for
 * 0.25 s and destroys the object. Dispose only starts that routine and returns at once.
 */
#include "game/ui/components/ModalBase.h"

#include "engine/Engine.h"
#include "engine/ui/AnimationController.h"
#include "game/ui/components/IViewManager.h"

namespace skyace {

void ModalBase::Dispose() { engine::Engine::Current().scheduler().Start(DisposeRoutine(), this); }

void ModalBase::StartClosing(engine::AnimationController* animator) {
    if (engine::CanvasGroup* group = canvasGroup.get()) {
        engine::Engine::Current().tweens().KillAll(group); // a fade-in still running would fight "Hide"
        group->blocksRaycasts = false;
    }
    if (animator) animator->Play("Hide");
}

engine::Routine ModalBase::DisposeRoutine() {
    StartClosing(GetComponent<engine::AnimationController>());
    co_await engine::WaitSeconds{HideDuration, engine::TimeBase::Real};
    ViewBase::Dispose();
}

void ModalBase::Pop() {
    if (isPoped) return;
    // Set before the manager is called, so a Pop arriving during the closing returns early.
    isPoped = true;
    if (IViewManager* manager = Manager()) manager->Pop();
}

} // namespace skyace
