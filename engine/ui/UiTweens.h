#pragma once
#include <functional>

#include "engine/time/Tweens.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Transform;

// The tweens the screens use, on the running engine's tween list: each starts from the current
// value, runs in real time (screens stay live over a paused game), stops when its object is destroyed and calls `onComplete` at the end.
namespace tween {
Tweens::Handle Fade(CanvasGroup& group, float to, float duration, std::function<void()> onComplete = {},
                    Ease ease = Ease::OutQuad);
Tweens::Handle Fade(Graphic& graphic, float to, float duration, std::function<void()> onComplete = {},
                    Ease ease = Ease::OutQuad);
// Uniform local scale.
Tweens::Handle Scale(Transform& transform, float to, float duration, std::function<void()> onComplete = {},
                     Ease ease = Ease::OutQuad);
} // namespace tween

} // namespace engine
