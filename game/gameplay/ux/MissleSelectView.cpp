#include "game/gameplay/ux/MissleSelectView.h"

#include "engine/Engine.h"
#include "game/repositories/PlayerStorage.h"
#include "game/repositories/StorageRepository.h"

namespace skyace {

// Like the result modals, it stays out of the entity registry and is initialised by the view manager
// once its slot is set.
void MissleSelectView::OnEnable() {
    animator = Ref<engine::AnimationController>(GetComponent<engine::AnimationController>());
    engine::Engine::Current().scheduler().Start(EnterRoutine(), this);
}

engine::Routine MissleSelectView::EnterRoutine() {
    co_await engine::NextFrame{};
    if (auto* a = animator.get()) a->Play("Show");
}

void MissleSelectView::Select(const std::string& missle) {
    // The slot is read back from the value shared by the int modals: nothing else is open meanwhile.
    if (PlayerStorage* player = Storage().Get<PlayerStorage>()) player->ApplyMissle(Data(), missle);
    ModalBase::Pop();
}

void MissleSelectView::Dispose() { engine::Engine::Current().scheduler().Start(ExitRoutine(), this); }

engine::Routine MissleSelectView::ExitRoutine() {
    StartClosing(animator.get());
    co_await engine::WaitSeconds{HideDuration, engine::TimeBase::Real};
    // The closing of every modal follows, without starting "Hide" over again.
    co_await engine::WaitSeconds{HideDuration, engine::TimeBase::Real};
    ViewBase::Dispose();
}

} // namespace skyace
