#include "game/ui/components/ViewBase.h"

#include "engine/Engine.h"
#include "engine/ui/UiTweens.h"

namespace skyace {

void ViewBase::Awake() { canvasGroup = engine::Ref<engine::CanvasGroup>(GetComponent<engine::CanvasGroup>()); }

void ViewBase::Initialize() {
    CoreBehaviour::Initialize();
    if (engine::CanvasGroup* group = canvasGroup.get()) {
        engine::Engine::Current().tweens().KillAll(group);
        group->alpha = 0;
        engine::tween::Fade(*group, 1, FadeDuration);
    }
}

void ViewBase::Dispose() {
    // The base disposal is not run: the screen stays active while it fades out.
    engine::CanvasGroup* group = canvasGroup.get();
    if (!group) {
        engine::Destroy(&gameObject());
        return;
    }
    group->interactable = false;
    // A fade-in still running would fight the fade-out.
    engine::Engine::Current().tweens().KillAll(group);
    engine::Ref<engine::GameObject> self(&gameObject());
    engine::tween::Fade(*group, 0, FadeDuration, [self] {
        if (engine::GameObject* g = self.get()) engine::Destroy(g);
    });
}

} // namespace skyace
