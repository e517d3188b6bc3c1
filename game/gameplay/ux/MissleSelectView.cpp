#include "game/gameplay/ux/MissleSelectView.h"

#include "engine/Engine.h"
#include "game/repositories/StorageRepository.h"
#include "game/repositories/PlayerStorage.h"

namespace skyace {

void MissleSelectView::OnEnable() {
    // Not registered: the manager initialises the modal after its data is set.
    animator = engine::Ref<engine::AnimationController>(GetComponent<engine::AnimationController>());
    engine::Engine::Current().scheduler().Start(Entrance(), this);
}

engine::Routine MissleSelectView::Entrance() {
    co_await engine::WaitSeconds{0};
    if (auto* a = animator.get()) a->Play("Show");
}

void MissleSelectView::Select(const std::string& missle) {
    if (auto* player = Storage().Get<PlayerStorage>()) player->ApplyMissle(Data(), missle);
    ModalBase::Pop();
}

void MissleSelectView::Dispose() { engine::Engine::Current().scheduler().Start(Exit(), this); }

engine::Routine MissleSelectView::Exit() {
    if (auto* a = animator.get()) a->Play("Hide");
    co_await engine::WaitSeconds{HideDuration};
    ModalBase::Dispose();
}

} // namespace skyace
