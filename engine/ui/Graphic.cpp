/*
 * Answers the UI's rectangle tests: whether a point falls on a graphic, and what area the masks
 * above an object leave visible.
 */
#include "engine/ui/Graphic.h"

#include "engine/assets/Reflect.h"
#include "engine/scene/GameObject.h"

namespace engine {

RectTransform* Graphic::rectTransform() const { return gameObject().GetComponent<RectTransform>(); }

bool Graphic::Raycast(Vector2 screenPoint) const {
    RectTransform* rt = rectTransform();
    return rt && rt->ContainsScreenPoint(screenPoint);
}

void Graphic::Reflect(Reflector& r) {
    r.Field("color", color);
    r.Field("raycastTarget", raycastTarget);
}

bool RectMask::ClipFor(const GameObject& object, RectTransform::Rect& clip) {
    bool any = false;
    // Starts at the parent, so a mask does not clip a graphic on its own object.
    for (const GameObject* g = object.Parent(); g; g = g->Parent()) {
        auto* mask = g->GetComponent<RectMask>();
        if (!mask || !mask->enabled()) continue;
        auto* rt = g->GetComponent<RectTransform>();
        if (!rt) continue;
        RectTransform::Rect r = rt->WorldRect();
        // The first mask replaces whatever the caller passed in; later ones can only narrow it.
        clip = any ? clip.Intersect(r) : r;
        any = true;
    }
    return any;
}

} // namespace engine
