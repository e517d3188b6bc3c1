/*
 * Lays out one subtree on the spot by walking the object hierarchy itself, without the controller
 * list that the per-frame pass keeps. Each axis gets a bottom-up walk that sums sizes, then a
 * top-down walk that hands them out. An inactive object ends either walk for its whole branch.
 */
#include "engine/ui/LayoutRebuilder.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ReferenceFrame.h"

namespace engine {

namespace {
template <class Fn> void ForEnabled(GameObject& g, Fn&& fn) {
    for (auto& c : g.Components())
        if (c->enabled()) fn(*c);
}

// Deepest first: a group sums its children after they have summed theirs.
void Calculate(GameObject& g, int axis) {
    if (!g.activeSelf()) return;
    for (size_t i = 0; i < g.transform().childCount(); ++i) Calculate(g.transform().GetChild(i).gameObject(), axis);
    ForEnabled(g, [&](Component& c) {
        if (auto* group = TypeCast<LayoutGroup>(&c)) group->CalculateLayoutInput(axis);
    });
}

// Outermost first: a rectangle gets its size before it lays out its children.
void Apply(GameObject& g, int axis) {
    if (!g.activeSelf()) return;
    // Three separate loops, so that frame, fitter, group is the order however the object lists its
    // components; the group then divides a size that is already settled.
    ForEnabled(g, [&](Component& c) {
        if (auto* frame = TypeCast<ReferenceFrame>(&c)) frame->SetLayout();
    });
    ForEnabled(g, [&](Component& c) {
        if (auto* fitter = TypeCast<ContentSizeFitter>(&c)) fitter->SetLayout(axis);
    });
    ForEnabled(g, [&](Component& c) {
        if (auto* group = TypeCast<LayoutGroup>(&c)) group->SetLayout(axis);
    });
    for (size_t i = 0; i < g.transform().childCount(); ++i) Apply(g.transform().GetChild(i).gameObject(), axis);
}
} // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& rect) {
    GameObject& root = rect.gameObject();
    for (int axis = 0; axis < 2; ++axis) {
        Calculate(root, axis);
        Apply(root, axis);
    }
    // Once, after both axes: controllers write rectangle fields directly, so transforms may lag
    // until here.
    rect.Refresh();
}

} // namespace engine
