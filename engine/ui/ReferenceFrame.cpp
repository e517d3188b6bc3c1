/*
 * Fits a rectangle of a reference size into its parent with one uniform scale, and works out how
 * many screen pixels a unit covers through any nesting of such frames. A frame takes part in the
 * layout pass only between being enabled and disabled.
 */
#include "engine/ui/ReferenceFrame.h"

#include <algorithm>

#include "engine/assets/Reflect.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutPass.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void ReferenceFrame::SetLayout() {
    auto* rt = gameObject().GetComponent<RectTransform>();
    if (!rt || referenceSize.x <= 0 || referenceSize.y <= 0) return;
    const Vector2 parent = rt->ParentRect().size();
    if (parent.x <= 0 || parent.y <= 0) return;
    // The tighter axis decides: a 1080x1920 reference in a 1920x1080 parent gives min(1.78,
    // 0.5625) = 0.5625, and a spanned height is then 1080 / 0.5625 = 1920 units.
    m_Scale = std::min(parent.x / referenceSize.x, parent.y / referenceSize.y);
    rt->anchorMin = rt->anchorMax = rt->pivot = Vector2(0.5f);
    rt->anchoredPosition = Vector2(0);
    rt->sizeDelta = {spanWidth ? parent.x / m_Scale : referenceSize.x, spanHeight ? parent.y / m_Scale : referenceSize.y};
    if (transform().localScale() != Vector3(m_Scale)) transform().SetLocalScale(Vector3(m_Scale));
}

void ReferenceFrame::OnEnable() { LayoutPass::Register(*this); }
void ReferenceFrame::OnDisable() { LayoutPass::Unregister(*this); }

float ReferenceFrame::PixelsPerUnit(const Transform& t) {
    float frames = 1;
    Canvas* root = nullptr;
    for (const Transform* at = &t; at; at = at->parent()) {
        GameObject& g = at->gameObject();
        if (auto* frame = g.GetComponent<ReferenceFrame>(); frame && frame->enabled()) frames *= frame->scale();
        // The walk goes on past the first canvas, so the topmost one wins and its factor alone is
        // used.
        if (auto* canvas = g.GetComponent<Canvas>()) root = canvas;
    }
    return (root ? root->scaleFactor() : 1.0f) * frames;
}

void ReferenceFrame::Reflect(Reflector& r) {
    r.Field("referenceSize", referenceSize);
    r.Field("spanWidth", spanWidth);
    r.Field("spanHeight", spanHeight);
}

} // namespace engine
