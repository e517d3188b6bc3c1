#include "game/gameplay/ux/CoreResultView.h"

#include "engine/Engine.h"
#include "game/core/Interfaces.h"

namespace skyace::inflight {

void FailView::OnEnable() {
    animator = Ref<engine::AnimationController>(GetComponent<engine::AnimationController>());
    if (auto* a = animator.get()) a->Play("Show");
}

void FailView::Claim() { engine::Engine::Current().scheduler().Start(ClaimRoutine(), this); }

engine::Routine FailView::ClaimRoutine() {
    if (auto* a = animator.get()) a->Play("Hide");
    co_await engine::WaitSeconds{HideDuration};
    gameObject().SetActive(false);
}

void FailView::Restart() { throw NotImplementedError(); }
void FailView::NoThanks() { throw NotImplementedError(); }

} // namespace skyace::inflight
