#pragma once
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Reflector;

// A rectangle in the parent's rectangle, in canvas units: anchors (fractions of the parent), a pivot
// (fraction of its own size), the pivot's offset from the anchors, and the size beyond the anchors.
// It places its object's transform at the pivot point (x, y; z is kept).
class RectTransform : public Component {
    SKY_TYPE(RectTransform, Component)
public:
    struct Rect {
        float x = 0, y = 0, width = 0, height = 0; // x, y: lower-left corner
        Vector2 min() const { return {x, y}; }
        Vector2 max() const { return {x + width, y + height}; }
        Vector2 size() const { return {width, height}; }
        Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
        bool Contains(Vector2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    };

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};
    Vector2 sizeDelta{100, 100};

    // The rectangle in its own local frame (origin at the pivot).
    Rect rect() const;
    // The parent's rectangle in the parent's local frame; the screen in canvas units at the root.
    Rect ParentRect() const;
    // Size in canvas units.
    Vector2 size() const { return rect().size(); }
    void SetSize(Vector2 size);

    // Places the transform at the pivot, then every descendant rectangle (layout refresh).
    void Refresh();
    // The rectangle of this object in world (screen-space canvas: pixel) coordinates.
    Rect WorldRect() const;
    // A world point in this rectangle's local frame (origin at the pivot).
    Vector2 WorldToLocal(Vector3 world) const;

    void Reflect(Reflector& r) override;
    void Awake() override { Refresh(); }
};

} // namespace engine
