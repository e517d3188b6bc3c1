/*
 * Shows and hides a result screen through its "Show" and "Hide" animations and its object's active
 * state. Both directions share m_Hiding, which is true from the start of a hide until its routine
 * finishes or Show cancels it. Claiming is simply a hide.
 */
#include "game/gameplay/ux/CoreResultView.h"

#include "engine/Engine.h"
#include "game/core/Interfaces.h"

namespace skyace::inflight {

void FailView::OnEnable() {
    animator = Ref<engine::AnimationController>(GetComponent<engine::AnimationController>());
    if (auto* a = animator.get()) a->Play("Show");
}

void FailView::Show() {
    engine::Engine::Current().scheduler().Cancel(this); // a hide under way stops
    m_Hiding = false;
    if (engine::CanvasGroup* group = canvasGroup.get()) group->blocksRaycasts = true;
    if (!gameObject().activeSelf()) {
        gameObject().SetActive(true); // plays "Show"
    } else if (auto* a = animator.get()) {
        // Already active, so SetActive would not run OnEnable again; the animation has to be
        // restarted here.
        a->Play("Show");
    }
    Initialize();
}

void FailView::Hide() {
    // A second call during a hide is ignored, so only one routine runs at a time.
    if (!gameObject().activeInHierarchy() || m_Hiding) return;
    m_Hiding = true;
    // A fade-in still running would fight the hide's own fade; the battle beneath takes the touches
    // at once.
    if (engine::CanvasGroup* group = canvasGroup.get()) {
        engine::Engine::Current().tweens().KillAll(group);
        group->blocksRaycasts = false;
    }
    // Started under `this`, the key by which Show cancels it.
    engine::Engine::Current().scheduler().Start(HideRoutine(), this);
}

bool FailView::IsShown() const { return gameObject().activeInHierarchy() && !m_Hiding; }

void FailView::Claim() { Hide(); }

engine::Routine FailView::HideRoutine() {
    if (auto* a = animator.get()) a->Play("Hide");
    co_await engine::WaitSeconds{HideDuration, engine::TimeBase::Real};
    m_Hiding = false;
    gameObject().SetActive(false);
}

void FailView::Restart() { throw NotImplementedError(); }
void FailView::NoThanks() { throw NotImplementedError(); }

} // namespace skyace::inflight
