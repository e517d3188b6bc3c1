/*
 * Tells whether a layout is settled by recording the object tree, forcing a full rebuild and
 * recording it again. The two records are compared entry by entry, and each difference becomes
 * text showing the old and new values. No differences give an empty string.
 */
#include "support/LayoutCheck.h"

#include <cstdio>
#include <sstream>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace testing_support {

namespace {
using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;

// One object's layout values at one moment. The defaulted comparison covers every field, including
// the object pointer, so entries match only for the same object.
struct State {
    const GameObject* object;
    bool rect;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Vector3 position, scale;
    bool operator==(const State&) const = default;
};

// Walks depth first, parent before children in child order, so an unchanged tree gives both
// records the same indices.
void Take(const GameObject& g, std::vector<State>& out) {
    State s{&g, false, {}, {}, {}, {}, {}, g.transform().localPosition(), g.transform().localScale()};
    // An object without a RectTransform keeps zero-initialised rectangle fields and can differ
    // only in position and scale.
    if (auto* r = g.GetComponent<RectTransform>())
        s.rect = true, s.anchorMin = r->anchorMin, s.anchorMax = r->anchorMax, s.pivot = r->pivot,
        s.anchoredPosition = r->anchoredPosition, s.sizeDelta = r->sizeDelta;
    out.push_back(s);
    for (size_t i = 0; i < g.transform().childCount(); ++i)
        Take(g.transform().GetChild(i).gameObject(), out);
}

std::string Show(Vector2 v) {
    char text[96];
    std::snprintf(text, sizeof text, "(%f, %f)", v.x, v.y);
    return text;
}
std::string Show(Vector3 v) {
    char text[144];
    std::snprintf(text, sizeof text, "(%f, %f, %f)", v.x, v.y, v.z);
    return text;
}
} // namespace

std::string ChangedByFullRebuild(RectTransform& root) {
    std::vector<State> before, after;
    Take(root.gameObject(), before);
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(root);
    Take(root.gameObject(), after);
    std::ostringstream out;
    // Pairs entries by index and stops at the shorter record, so neither is read past its end.
    for (size_t i = 0; i < before.size() && i < after.size(); ++i) {
        const State& a = before[i];
        const State& b = after[i];
        // Equal entries print nothing; a width going from 100 to 120 at height 50 prints
        // "sizeDelta (100.000000, 50.000000) -> (120.000000, 50.000000)" after the object's name.
        if (a == b) continue;
        out << a.object->name << ":";
        if (a.anchorMin != b.anchorMin || a.anchorMax != b.anchorMax)
            out << " anchors " << Show(a.anchorMin) << Show(a.anchorMax) << " -> " << Show(b.anchorMin)
                << Show(b.anchorMax);
        if (a.pivot != b.pivot) out << " pivot " << Show(a.pivot) << " -> " << Show(b.pivot);
        if (a.anchoredPosition != b.anchoredPosition)
            out << " anchoredPosition " << Show(a.anchoredPosition) << " -> " << Show(b.anchoredPosition);
        if (a.sizeDelta != b.sizeDelta)
            out << " sizeDelta " << Show(a.sizeDelta) << " -> " << Show(b.sizeDelta);
        if (a.position != b.position)
            out << " localPosition " << Show(a.position) << " -> " << Show(b.position);
        if (a.scale != b.scale) out << " localScale " << Show(a.scale) << " -> " << Show(b.scale);
        out << "\n";
    }
    return out.str();
}

} // namespace testing_support
