/*
 * Works out how much room a rectangle asks of the layout above it. The three size queries of
 * LayoutUtility go through Size, which prefers a value set on an enabled LayoutElement and
 * otherwise takes the largest answer ContentSize finds among the object's enabled components.
 * Nothing is cached here, so an answer is only as current as the group, text or image it was read
 * from.
 */
#include "engine/ui/LayoutElement.h"

#include <algorithm>

#include "engine/assets/Reflect.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

void LayoutElement::Reflect(Reflector& r) {
    r.Field("ignoreLayout", ignoreLayout);
    r.Field("minWidth", minWidth);
    r.Field("minHeight", minHeight);
    r.Field("preferredWidth", preferredWidth);
    r.Field("preferredHeight", preferredHeight);
    r.Field("flexibleWidth", flexibleWidth);
    r.Field("flexibleHeight", flexibleHeight);
}

namespace {
enum class Kind { Min, Preferred, Flexible };

// A disabled element counts as none: neither its sizes nor its ignoreLayout have an effect.
const LayoutElement* ElementOf(const GameObject& g) {
    auto* le = g.GetComponent<LayoutElement>();
    return le && le->enabled() ? le : nullptr;
}

// What the content of the object asks for; -1 when nothing there has an opinion.
float ContentSize(const GameObject& g, int axis, Kind kind) {
    float v = -1;
    for (auto& c : g.Components()) {
        if (!c->enabled()) continue;
        if (auto* group = TypeCast<const LayoutGroup>(c.get())) {
            float s = kind == Kind::Min ? group->minSize(axis)
                      : kind == Kind::Preferred ? group->preferredSize(axis)
                                                : group->flexibleSize(axis);
            v = std::max(v, s);
        } else if (auto* text = TypeCast<const Text>(c.get())) {
            // Text and images claim a minimum of 0 and leave the flexible size alone, so they can
            // be squeezed and don't ask for spare room.
            if (kind == Kind::Preferred) v = std::max(v, axis == 0 ? text->PreferredWidth() : text->PreferredHeight());
            else if (kind == Kind::Min) v = std::max(v, 0.0f);
        } else if (auto* image = TypeCast<const Image>(c.get())) {
            if (kind == Kind::Preferred) v = std::max(v, image->NativeSize()[axis]);
            else if (kind == Kind::Min) v = std::max(v, 0.0f);
        }
    }
    return v;
}

float Size(const RectTransform& rt, int axis, Kind kind) {
    const GameObject& g = rt.gameObject();
    if (const LayoutElement* le = ElementOf(g)) {
        float set = kind == Kind::Min         ? (axis == 0 ? le->minWidth : le->minHeight)
                    : kind == Kind::Preferred ? (axis == 0 ? le->preferredWidth : le->preferredHeight)
                                              : (axis == 0 ? le->flexibleWidth : le->flexibleHeight);
        // Zero counts as set: a preferredWidth of 0 hides a text 120 wide, while -1 lets the 120
        // through.
        if (set >= 0) return set;
    }
    return std::max(0.0f, ContentSize(g, axis, kind));
}
} // namespace

bool LayoutUtility::TakesPart(const RectTransform& rect) {
    const LayoutElement* le = ElementOf(rect.gameObject());
    return !(le && le->ignoreLayout);
}

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis) { return Size(rect, axis, Kind::Min); }

float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) {
    // The preferred size never falls below the minimum: a minWidth of 100 over a text 60 wide
    // gives 100.
    return std::max(GetMinSize(rect, axis), Size(rect, axis, Kind::Preferred));
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) { return Size(rect, axis, Kind::Flexible); }

} // namespace engine
