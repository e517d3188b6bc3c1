#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/assets/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

float Canvas::scaleFactor() const {
    Vector2 s = Camera::ScreenSize();
    float w = std::log2(s.x / referenceResolution.x);
    float h = std::log2(s.y / referenceResolution.y);
    return std::pow(2.0f, w + (h - w) * math::Clamp01(matchWidthOrHeight));
}

Vector2 Canvas::ScreenSizeInCanvasUnits(const Canvas* canvas) {
    Vector2 s = Camera::ScreenSize();
    float k = canvas ? canvas->scaleFactor() : 1.0f;
    return s / (k > 0 ? k : 1.0f);
}

Camera* Canvas::EventCamera() const {
    return renderMode == CanvasRenderMode::ScreenSpaceCamera ? worldCamera.get() : nullptr;
}

void Canvas::Refresh() {
    Vector2 s = Camera::ScreenSize();
    float k = scaleFactor();
    if (!gameObject().Parent()) {
        transform().SetLocalPosition({s.x * 0.5f, s.y * 0.5f, 0});
        transform().SetLocalScale({k, k, 1});
    }
    if (auto* rt = gameObject().GetComponent<RectTransform>()) rt->Refresh();
}

void Canvas::Reflect(Reflector& r) {
    r.Field("referenceResolution", referenceResolution);
    r.Field("matchWidthOrHeight", matchWidthOrHeight);
    r.Field("renderMode", renderMode);
    r.Field("worldCamera", worldCamera);
    r.Field("sortingOrder", sortingOrder);
}

} // namespace engine
