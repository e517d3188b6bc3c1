#include "engine/ui/RectTransform.h"

#include "engine/assets/Reflect.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

RectTransform::Rect RectTransform::ParentRect() const {
    GameObject* parent = gameObject().Parent();
    if (parent)
        if (auto* prt = parent->GetComponent<RectTransform>()) return prt->rect();
    // A root rectangle (a canvas) fills the screen.
    Vector2 s = Canvas::ScreenSizeInCanvasUnits(gameObject().GetComponent<Canvas>());
    return {-s.x * 0.5f, -s.y * 0.5f, s.x, s.y};
}

RectTransform::Rect RectTransform::rect() const {
    if (gameObject().GetComponent<Canvas>() && !gameObject().Parent()) {
        Vector2 s = Canvas::ScreenSizeInCanvasUnits(gameObject().GetComponent<Canvas>());
        return {-s.x * pivot.x, -s.y * pivot.y, s.x, s.y};
    }
    Rect p = ParentRect();
    Vector2 size = (anchorMax - anchorMin) * p.size() + sizeDelta;
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

void RectTransform::SetSize(Vector2 size) {
    Rect p = ParentRect();
    sizeDelta = size - (anchorMax - anchorMin) * p.size();
}

void RectTransform::Refresh() {
    if (!(gameObject().GetComponent<Canvas>() && !gameObject().Parent())) {
        Rect p = ParentRect();
        Vector2 aMin = p.min() + anchorMin * p.size();
        Vector2 aMax = p.min() + anchorMax * p.size();
        Vector2 reference = aMin + (aMax - aMin) * pivot;
        Vector2 at = reference + anchoredPosition;
        Vector3 lp = transform().localPosition();
        transform().SetLocalPosition({at.x, at.y, lp.z});
    }
    for (size_t i = 0; i < transform().childCount(); ++i)
        if (auto* child = transform().GetChild(i).gameObject().GetComponent<RectTransform>()) child->Refresh();
}

RectTransform::Rect RectTransform::WorldRect() const {
    Rect r = rect();
    Vector3 a = transform().TransformPoint({r.x, r.y, 0});
    Vector3 b = transform().TransformPoint({r.x + r.width, r.y + r.height, 0});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

Vector2 RectTransform::WorldToLocal(Vector3 world) const {
    Vector3 p = transform().InverseTransformPoint(world);
    return {p.x, p.y};
}

void RectTransform::Reflect(Reflector& r) {
    r.Field("anchorMin", anchorMin);
    r.Field("anchorMax", anchorMax);
    r.Field("pivot", pivot);
    r.Field("anchoredPosition", anchoredPosition);
    r.Field("sizeDelta", sizeDelta);
}

} // namespace engine
