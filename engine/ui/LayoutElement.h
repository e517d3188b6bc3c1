#pragma once
#include "engine/scene/Component.h"

namespace engine {

class Reflector;
class RectTransform;

// Overrides the sizes a layout group reads from its child (-1: not set, the child's content
// decides), or takes the child out of the layout.
class LayoutElement : public Component {
    SKY_TYPE(LayoutElement, Component)
public:
    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;

    void Reflect(Reflector& r) override;
};

// The sizes a rectangle asks of the layout above it, per axis (0: width, 1: height), from its
// layout element, its own layout group, or its text or image.
class LayoutUtility {
public:
    static float GetMinSize(const RectTransform& rect, int axis);
    static float GetPreferredSize(const RectTransform& rect, int axis);
    static float GetFlexibleSize(const RectTransform& rect, int axis);
    // Whether the rectangle takes part in its parent's layout.
    static bool TakesPart(const RectTransform& rect);
};

} // namespace engine
