#pragma once
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

class Canvas;
class Reflector;

// A rectangle in the parent's rectangle, in canvas units: anchors (fractions of the parent), a pivot
// (fraction of its own size), the pivot's offset from the anchors, and the size beyond the anchors.
// It places its object's transform at the pivot point (x, y; z is kept).
//
// Change the fields through the Set... operations, which place the rectangle and those below it at
// once (layout controllers write them directly and place what they moved). A transform that
// something else moves is put back by the canvas's next layout pass.
class RectTransform : public Component, private TransformWatcher {
    SKY_RECYCLABLE(RectTransform)
    SKY_TYPE(RectTransform, Component)
public:
    struct Rect {
        float x = 0, y = 0, width = 0, height = 0; // x, y: lower-left corner
        Vector2 min() const { return {x, y}; }
        Vector2 max() const { return {x + width, y + height}; }
        Vector2 size() const { return {width, height}; }
        Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
        bool Contains(Vector2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
        bool Overlaps(const Rect& o) const {
            return x < o.x + o.width && o.x < x + width && y < o.y + o.height && o.y < y + height;
        }
        Rect Intersect(const Rect& o) const;
        bool operator==(const Rect&) const = default;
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
    // Sets the size along one axis (0: x, 1: y) keeping the anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);

    void SetAnchoredPosition(Vector2 p);
    // The same with the parent's rectangle (what ParentRect() answers) already at hand, for
    // placing many children of one parent each frame.
    void SetAnchoredPosition(Vector2 p, const Rect& parentRect);
    // Its rectangle (rect()) were its parent's `parentRect`.
    Rect RectIn(const Rect& parentRect) const;
    void SetSizeDelta(Vector2 s);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 p);

    // Places the transform at the pivot, then every descendant rectangle (layout refresh).
    void Refresh();
    // The rectangle of this object in world (screen-space canvas: pixel) coordinates; the bounds of
    // its corners when rotated.
    Rect WorldRect() const;
    // The four corners in world coordinates, counter-clockwise from the lower-left.
    void GetWorldCorners(Vector3 (&corners)[4]) const;
    // A world point in this rectangle's local frame (origin at the pivot).
    Vector2 WorldToLocal(Vector3 world) const;
    // A screen point (pixels, origin bottom-left) in this rectangle's local frame. Screen-space
    // canvases place their rectangles in pixels, so no camera is involved; false when the
    // rectangle is degenerate (scaled to zero).
    bool ScreenPointToLocal(Vector2 screenPoint, Vector2& local) const;
    bool ContainsScreenPoint(Vector2 screenPoint) const;
    // The outermost canvas among this object and its ancestors, or none.
    Canvas* RootCanvas() const;

    void Reflect(Reflector& r) override;
    void JoinedScene() override;
    void Awake() override { Refresh(); }
    bool ShapesHierarchyLookups() const override { return true; }
    void OnDestroy() override;
    ~RectTransform() override;

private:
    friend class LayoutPass;
    // Where the last placement put the transform and under which parent, to notice a move by
    // anything else. Each object keeps its own: a copy starts unplaced.
    struct Placement {
        TransformWatch watch;
        const Transform* parent = nullptr;
        Vector2 at{0, 0};
        bool placed = false;
        bool displaced = false; // waiting for the next layout pass
        Placement() = default;
        Placement(const Placement&) {}
        Placement& operator=(const Placement&) { return *this; }
    };
    Placement m_Placement;
    // What rect() needs from the hierarchy, looked up again after any change of its shape: every
    // rectangle read walks up to the canvas, and markers and arrows read theirs many times a frame.
    // Each object keeps its own: a copy starts with nothing looked up.
    struct Links {
        uint64_t edits = UINT64_MAX; // GameObject::StructureEdits() when looked up
        const RectTransform* parent = nullptr;
        const Canvas* canvas = nullptr; // its own
        bool canvasRoot = false;
        Links() = default;
        Links(const Links&) {}
        Links& operator=(const Links&) { return *this; }
    };
    mutable Links m_Links;
    const Links& links() const {
        if (m_Links.edits == GameObject::StructureEdits()) return m_Links;
        return Relink();
    }
    const Links& Relink() const;
    void TransformChanged(uint32_t key) override;
    void TransformGone(uint32_t key) override;

    bool IsCanvasRoot() const;
    // Its rectangle when it is a root canvas's: the screen in canvas units.
    Rect CanvasRect() const;
    Rect ParentRect(const Links& l) const;
    // Places the transform at the pivot inside the parent rectangle `p`.
    void PlaceIn(const Rect& p);
    void RefreshWithin(const Rect& parent);
};

} // namespace engine
