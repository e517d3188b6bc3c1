/*
 * Each helper makes one call to the running engine's tween list, passing the object, its present
 * value as the start and a setter that writes every step back.
 */
#include "engine/ui/UiTweens.h"

#include "engine/Engine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine::tween {

// The setter holds a bare pointer, which is sound only because the tween stops when its object is
// destroyed.
Tweens::Handle Fade(CanvasGroup& group, float to, float duration, std::function<void()> onComplete, Ease ease) {
    CanvasGroup* g = &group;
    return Engine::Current().tweens().To(
        g, g->alpha, to, duration, [g](float v) { g->alpha = v; }, std::move(onComplete), ease, TimeBase::Real);
}

Tweens::Handle Fade(Graphic& graphic, float to, float duration, std::function<void()> onComplete, Ease ease) {
    Graphic* g = &graphic;
    return Engine::Current().tweens().To(
        g, g->color.a, to, duration, [g](float v) { g->SetAlpha(v); }, std::move(onComplete), ease, TimeBase::Real);
}

// The start is read from x alone, so a scale of (2, 1, 1) becomes 2 on every axis at the start.
Tweens::Handle Scale(Transform& transform, float to, float duration, std::function<void()> onComplete, Ease ease) {
    Transform* t = &transform;
    return Engine::Current().tweens().To(
        t, t->localScale().x, to, duration, [t](float v) { t->SetLocalScale(Vector3(v)); }, std::move(onComplete),
        ease, TimeBase::Real);
}

} // namespace engine::tween
