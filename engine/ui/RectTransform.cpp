/*
 * Turns anchors, pivot and size into a rectangle and a transform position, and notices when
 * something else moves that transform. Reading a rectangle climbs through cached links to a root
 * canvas or to the last object with a rectangle; placing goes the other way, from RefreshWithin
 * down through the children. PlaceIn records each position it writes, TransformChanged compares
 * later changes with that record, and a mismatch is queued in LayoutPass for the next pass.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/assets/Reflect.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutPass.h"

namespace engine {

RectTransform::Rect RectTransform::Rect::Intersect(const Rect& o) const {
    float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    float x1 = std::min(x + width, o.x + o.width), y1 = std::min(y + height, o.y + o.height);
    // Rectangles that don't meet give zero size, not a negative one: spans 0 to 10 and 20 to 30
    // give x0 = 20, x1 = 10 and so width 0 at x = 20.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Keyed by a structure count shared by all objects, so an edit anywhere makes the next read look
// things up again. Only the direct parent counts: a parent object without a rectangle leaves the
// link null, even if there are rectangles further up.
const RectTransform::Links& RectTransform::Relink() const {
    Links& l = m_Links;
    l.edits = GameObject::StructureEdits();
    GameObject* parent = gameObject().Parent();
    l.parent = parent ? parent->GetComponent<RectTransform>() : nullptr;
    l.canvas = gameObject().GetComponent<Canvas>();
    l.canvasRoot = l.canvas && l.canvas->isRootCanvas();
    return l;
}

bool RectTransform::IsCanvasRoot() const { return links().canvasRoot; }

RectTransform::Rect RectTransform::ParentRect() const { return ParentRect(links()); }

RectTransform::Rect RectTransform::ParentRect(const Links& l) const {
    if (l.parent) return l.parent->rect();
    // A rectangle with no rectangle above it fills the screen.
    Vector2 s = Canvas::ScreenSizeInCanvasUnits(l.canvas);
    // Centred on the origin: a screen of 800 by 600 units gives {-400, -300, 800, 600}.
    return {-s.x * 0.5f, -s.y * 0.5f, s.x, s.y};
}

RectTransform::Rect RectTransform::rect() const {
    const Links& l = links();
    if (l.canvasRoot) return CanvasRect();
    return RectIn(ParentRect(l));
}

// Anchors and sizeDelta play no part here; only the pivot shifts the origin.
RectTransform::Rect RectTransform::CanvasRect() const {
    Vector2 s = Canvas::ScreenSizeInCanvasUnits(links().canvas);
    return {-s.x * pivot.x, -s.y * pivot.y, s.x, s.y};
}

RectTransform::Rect RectTransform::RectIn(const Rect& p) const {
    // Anchors 0 and 1 in a parent 200 wide with sizeDelta -20 give a width of 180, and pivot 0.5
    // then puts x at -90. When both anchors are equal, sizeDelta is the size itself.
    Vector2 size = (anchorMax - anchorMin) * p.size() + sizeDelta;
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

// RectIn solved for sizeDelta: for a width of 130 with anchors 0 and 0.5 in a parent 200 wide, the
// anchors supply 100 and sizeDelta becomes 30. A root canvas stores the value, but its rectangle
// doesn't follow it.
void RectTransform::SetSize(Vector2 size) {
    Rect p = ParentRect();
    sizeDelta = size - (anchorMax - anchorMin) * p.size();
    Refresh();
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    Rect p = ParentRect();
    sizeDelta[axis] = size - (anchorMax[axis] - anchorMin[axis]) * p.size()[axis];
    Refresh();
}

void RectTransform::SetAnchoredPosition(Vector2 p) {
    anchoredPosition = p;
    // Only this one moves: the rectangles below are placed in its size, which stays; unless one is
    // waiting to be put back, which a placement of all below does at once.
    if (LayoutPass::AnyDisplaced()) Refresh();
    else if (!IsCanvasRoot()) PlaceIn(ParentRect());
}

void RectTransform::SetAnchoredPosition(Vector2 p, const Rect& parentRect) {
    // Checked in debug builds only; with an outdated rectangle, the position below would be worked
    // out in the wrong frame.
    assert(parentRect == ParentRect());
    anchoredPosition = p;
    if (LayoutPass::AnyDisplaced()) RefreshWithin(parentRect);
    else if (!IsCanvasRoot()) PlaceIn(parentRect);
}

void RectTransform::SetSizeDelta(Vector2 s) {
    sizeDelta = s;
    Refresh();
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    anchorMin = min;
    anchorMax = max;
    Refresh();
}

void RectTransform::SetPivot(Vector2 p) {
    pivot = p;
    Refresh();
}

void RectTransform::PlaceIn(const Rect& p) {
    Vector2 aMin = p.min() + anchorMin * p.size();
    Vector2 aMax = p.min() + anchorMax * p.size();
    // The pivot picks a point between the anchors. In a parent from -100 to 100, anchors 0.25 and
    // 0.75 lie at -50 and 50, pivot 0.5 gives 0, and an anchoredPosition of 10 ends at 10.
    Vector2 reference = aMin + (aMax - aMin) * pivot;
    Vector2 at = reference + anchoredPosition;
    Transform& t = transform();
    // Recorded before the transform moves, so that TransformChanged finds this very position and
    // doesn't take our own move for a foreign one. Clearing the flag is enough to cancel a pending
    // request: the pass skips queued entries that are no longer displaced.
    m_Placement.at = at;
    m_Placement.parent = t.parent();
    m_Placement.placed = true;
    m_Placement.displaced = false;
    Vector3 lp = t.localPosition();
    t.SetLocalPosition({at.x, at.y, lp.z});
}

// Until its first placement it is where its template had it, which the next layout pass puts right.
void RectTransform::JoinedScene() {
    m_Placement.watch.watcher = this;
    transform().Watch(m_Placement.watch);
    // While placed is false TransformChanged returns early, so moves before the first placement
    // don't queue it again.
    m_Placement.placed = false;
    m_Placement.displaced = true;
    LayoutPass::NoteDisplaced(*this);
}

void RectTransform::OnDestroy() {
    Transform::Unwatch(m_Placement.watch);
    m_Placement.placed = m_Placement.displaced = false;
    LayoutPass::ForgetDisplaced(*this);
}

// The queue holds raw pointers, so the entry has to go before the memory does, even if OnDestroy
// never ran.
RectTransform::~RectTransform() {
    Transform::Unwatch(m_Placement.watch);
    LayoutPass::ForgetDisplaced(*this);
}

void RectTransform::TransformChanged(uint32_t) {
    if (!m_Placement.placed || m_Placement.displaced) return;
    const Transform& t = transform();
    const Vector3 lp = t.localPosition();
    // Exact comparison is intended, since PlaceIn wrote these same values. A change of z, rotation
    // or scale alone passes; a new parent counts even at the same position.
    if (lp.x == m_Placement.at.x && lp.y == m_Placement.at.y && t.parent() == m_Placement.parent) return;
    m_Placement.displaced = true;
    LayoutPass::NoteDisplaced(*this);
}

// With no valid record left, further changes are ignored until the next placement.
void RectTransform::TransformGone(uint32_t) { m_Placement.placed = false; }

void RectTransform::Refresh() { RefreshWithin(ParentRect()); }

// Top down, each rectangle worked out once and handed to its children as their parent's.
void RectTransform::RefreshWithin(const Rect& parent) {
    Rect own;
    if (IsCanvasRoot()) own = CanvasRect(); // the canvas places itself over the screen
    else {
        PlaceIn(parent);
        own = RectIn(parent);
    }
    // Only direct children with a rectangle are followed, so a plain object in between cuts off
    // the rectangles below it. A nested root canvas ignores the rectangle passed in and starts
    // from its own.
    for (size_t i = 0; i < transform().childCount(); ++i)
        if (auto* child = transform().GetChild(i).gameObject().GetComponent<RectTransform>()) child->RefreshWithin(own);
}

void RectTransform::GetWorldCorners(Vector3 (&corners)[4]) const {
    Rect r = rect();
    Matrix4 m = transform().localToWorldMatrix();
    auto at = [&](float x, float y) { return Vector3(m * Vector4(x, y, 0, 1)); };
    corners[0] = at(r.x, r.y);
    corners[1] = at(r.x + r.width, r.y);
    corners[2] = at(r.x + r.width, r.y + r.height);
    corners[3] = at(r.x, r.y + r.height);
}

RectTransform::Rect RectTransform::WorldRect() const {
    Vector3 c[4];
    GetWorldCorners(c);
    // Starts from a real corner, not from zero, which would stretch the bounds to the world
    // origin.
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (auto& p : c) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Vector2 RectTransform::WorldToLocal(Vector3 world) const {
    Vector3 p = transform().InverseTransformPoint(world);
    return {p.x, p.y};
}

bool RectTransform::ScreenPointToLocal(Vector2 screenPoint, Vector2& local) const {
    Matrix4 m = transform().localToWorldMatrix();
    // The rectangle's plane is z = 0 locally; in a screen-space canvas it faces the viewer.
    const glm::mat2 xy{Vector2(m[0]), Vector2(m[1])};
    float det = glm::determinant(xy);
    if (std::abs(det) < 1e-12f) return false;
    // Undoes translation, then scale and rotation: with scale 2 and the pivot at (100, 50), the
    // screen point (120, 60) becomes (10, 5). On failure above, local is left unwritten.
    local = glm::inverse(xy) * (screenPoint - Vector2(m[3]));
    return true;
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const {
    Vector2 local;
    // The order matters: local has no value unless the conversion succeeded.
    return ScreenPointToLocal(screenPoint, local) && rect().Contains(local);
}

Canvas* RectTransform::RootCanvas() const {
    Canvas* found = nullptr;
    for (GameObject* g = &gameObject(); g; g = g->Parent())
        if (auto* c = g->GetComponent<Canvas>()) found = c;
    return found;
}

void RectTransform::Reflect(Reflector& r) {
    if (r.RefsOnly()) return; // no handles inside
    r.Field("anchorMin", anchorMin);
    r.Field("anchorMax", anchorMax);
    r.Field("pivot", pivot);
    r.Field("anchoredPosition", anchoredPosition);
    r.Field("sizeDelta", sizeDelta);
}

} // namespace engine
