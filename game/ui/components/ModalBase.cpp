#include "game/ui/components/ModalBase.h"

#include "engine/Engine.h"
#include "engine/ui/AnimationController.h"
#include "game/ui/components/IViewManager.h"

namespace skyace {

void ModalBase::Dispose() { engine::Engine::Current().scheduler().Start(DisposeRoutine(), this); }

engine::Routine ModalBase::DisposeRoutine() {
    if (auto* animator = GetComponent<engine::AnimationController>()) animator->Play("Hide");
    co_await engine::WaitSeconds{HideDuration, engine::TimeBase::Real};
    ViewBase::Dispose();
}

void ModalBase::Pop() {
    if (isPoped) return;
    isPoped = true;
    if (IViewManager* manager = Manager()) manager->Pop();
}

} // namespace skyace
