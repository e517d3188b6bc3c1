/*
 * Moves a content rectangle within a view by dragging, coasting and springing back. Drag events
 * place the content from where the pointer and content were at the start; LateUpdate then moves it
 * when no drag is on, measures its speed during one, and reports a changed position. All limits
 * come from Bounds, which puts both rectangles in the view's local frame, and from
 * CalculateOffset, which gives the shift that closes a gap at an edge. Positions are written
 * through SetContentPosition, which holds a locked axis still.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/assets/Reflect.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {
using Rect = RectTransform::Rect;

// Turns a pull past the edge into the smaller distance shown. It nears the view's size but does
// not reach it: 100 over in a view of 1000 gives (1 - 1 / 1.055) * 1000, about 52.
float RubberDelta(float over, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1 - 1 / ((std::abs(over) * 0.55f / viewSize) + 1)) * viewSize * (over < 0 ? -1.0f : 1.0f);
}

// A critically damped spring toward `target` reaching it in about `smoothTime`.
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
    // Keeps omega finite when the elasticity is zero.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * dt;
    float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (speed + omega * change) * dt;
    speed = (speed - omega * temp) * e;
    float out = target + (change + temp) * e;
    if ((target - current > 0) == (out > target)) { // no overshoot
        out = target;
        speed = dt > 0 ? (out - target) / dt : 0;
    }
    return out;
}
} // namespace

RectTransform& ScrollRect::ViewRect() const {
    if (RectTransform* v = viewport.get()) return *v;
    return *gameObject().GetComponent<RectTransform>();
}

// The content is measured by its world corners, so its scale and rotation count; a rotated one
// gives the box around it. Without content the bounds stay empty.
void ScrollRect::Bounds(Rect& view, Rect& bounds) const {
    RectTransform& v = ViewRect();
    view = v.rect();
    bounds = {};
    RectTransform* c = content.get();
    if (!c) return;
    Vector3 corners[4];
    c->GetWorldCorners(corners);
    Vector2 lo = v.WorldToLocal(corners[0]), hi = lo;
    for (auto& w : corners) {
        Vector2 p = v.WorldToLocal(w);
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    bounds = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    // Content smaller than the view counts as the view's size, placed by its pivot.
    Vector2 excess = view.size() - bounds.size();
    // With a view 500 wide, content 300 wide and pivot 0.5, the box moves left by 100 and becomes
    // 500 wide, which leaves nothing to scroll.
    if (excess.x > 0) {
        bounds.x -= excess.x * c->pivot.x;
        bounds.width = view.width;
    }
    if (excess.y > 0) {
        bounds.y -= excess.y * c->pivot.y;
        bounds.height = view.height;
    }
}

// The correction needed once the content has moved by delta. For a view from 0 to 500 and content
// from 0 to 800, a delta of 30 opens a gap on the left and gives -30. Bounds makes the content at
// least as large as the view, so an axis has a gap at one end at most; the 0.001 margin ignores
// rounding.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset(0);
    if (movementType == MovementType::Unrestricted) return offset;
    Rect view, b;
    Bounds(view, b);
    Vector2 lo = b.min() + delta, hi = b.max() + delta;
    if (horizontal) {
        float minOffset = view.x - lo.x, maxOffset = view.x + view.width - hi.x;
        if (minOffset < -0.001f) offset.x = minOffset;
        else if (maxOffset > 0.001f) offset.x = maxOffset;
    }
    if (vertical) {
        float minOffset = view.y - lo.y, maxOffset = view.y + view.height - hi.y;
        if (maxOffset > 0.001f) offset.y = maxOffset;
        else if (minOffset < -0.001f) offset.y = minOffset;
    }
    return offset;
}

void ScrollRect::SetContentPosition(Vector2 p) {
    RectTransform* c = content.get();
    if (!c) return;
    if (!horizontal) p.x = c->anchoredPosition.x;
    if (!vertical) p.y = c->anchoredPosition.y;
    if (p != c->anchoredPosition) c->SetAnchoredPosition(p);
}

Vector2 ScrollRect::normalizedPosition() const {
    Rect view, b;
    Bounds(view, b);
    auto axis = [](float viewMin, float viewSize, float contentMin, float contentSize) {
        // Nothing is hidden on this axis, so the division below would be by zero or nearly so; the
        // answer is one end or the other.
        if (contentSize <= viewSize + 0.001f) return viewMin > contentMin + 0.001f ? 1.0f : 0.0f;
        return (viewMin - contentMin) / (contentSize - viewSize);
    };
    return {axis(view.x, view.width, b.x, b.width), axis(view.y, view.height, b.y, b.height)};
}

void ScrollRect::SetNormalizedPosition(Vector2 n) {
    RectTransform* c = content.get();
    if (!c) return;
    Rect view, b;
    Bounds(view, b);
    Vector2 p = c->anchoredPosition;
    for (int axis = 0; axis < 2; ++axis) {
        float hidden = b.size()[axis] - view.size()[axis];
        // The inverse of normalizedPosition: with 300 units hidden, 0.5 puts the content's lower
        // edge 150 before the view's.
        float wantMin = view.min()[axis] - n[axis] * hidden;
        p[axis] += wantMin - b.min()[axis];
    }
    SetContentPosition(p);
    m_Velocity = Vector2(0);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { m_Velocity = Vector2(0); }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    RectTransform* c = content.get();
    if (!c) return;
    // In the view's frame, which stays put while the content moves under the pointer.
    if (!ViewRect().ScreenPointToLocal(e.position, m_PointerStart)) return;
    m_ContentStart = c->anchoredPosition;
    m_Dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    RectTransform* c = content.get();
    if (!m_Dragging || !c) return;
    Vector2 local;
    if (!ViewRect().ScreenPointToLocal(e.position, local)) return;
    // Worked out from the start of the drag and not from the last event, so the elastic damping
    // does not build up from one event to the next.
    Vector2 position = m_ContentStart + (local - m_PointerStart);
    // Keep the content inside; an elastic one gives a little, less the further it is pulled.
    Vector2 offset = CalculateOffset(position - c->anchoredPosition);
    // This lands the content exactly on the edge; the elastic case then gives back the damped part
    // of the pull.
    position += offset;
    if (movementType == MovementType::Elastic) {
        Rect view = ViewRect().rect();
        if (offset.x != 0) position.x -= RubberDelta(offset.x, view.width);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, view.height);
    }
    SetContentPosition(position);
}

// The velocity is kept, so LateUpdate can coast from it.
void ScrollRect::OnEndDrag(PointerEventData&) { m_Dragging = false; }

void ScrollRect::OnDisable() {
    m_Dragging = false;
    m_Velocity = Vector2(0);
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.get();
    if (!c) return;
    const float dt = Engine::Current().clock().unscaledDeltaTime;
    // Also guards the division by dt in the velocity estimate below.
    if (dt <= 0) return;
    Vector2 offset = CalculateOffset(Vector2(0));
    if (!m_Dragging && (offset != Vector2(0) || m_Velocity != Vector2(0))) {
        Vector2 position = c->anchoredPosition;
        for (int axis = 0; axis < 2; ++axis) {
            if (movementType == MovementType::Elastic && offset[axis] != 0) {
                float speed = m_Velocity[axis];
                position[axis] = SmoothDamp(position[axis], position[axis] + offset[axis], speed, elasticity, dt);
                // Below one unit per second the motion counts as finished, so it does not creep
                // on.
                if (std::abs(speed) < 1) speed = 0;
                m_Velocity[axis] = speed;
            } else if (inertia) {
                // The power makes the decay independent of the frame rate: at 0.135, a speed of
                // 1000 falls to about 367 after half a second and 135 after a whole one.
                m_Velocity[axis] *= std::pow(decelerationRate, dt);
                if (std::abs(m_Velocity[axis]) < 1) m_Velocity[axis] = 0;
                position[axis] += m_Velocity[axis] * dt;
            } else {
                m_Velocity[axis] = 0;
            }
        }
        if (movementType == MovementType::Clamped) {
            Vector2 o = CalculateOffset(position - c->anchoredPosition);
            position += o;
        }
        SetContentPosition(position);
    }
    if (m_Dragging && inertia) {
        Vector2 v = (c->anchoredPosition - m_PrevPosition) / dt;
        // Blends a tenth of a second's worth of movement, about 17% per frame at 60 frames a
        // second, so one uneven frame does not set the release speed.
        m_Velocity = m_Velocity + (v - m_Velocity) * std::min(1.0f, dt * 10);
    }
    // Must follow the estimate above, which needs the previous frame's position. It is stored
    // outside drags too, so a new drag does not measure from an old place.
    m_PrevPosition = c->anchoredPosition;
    Vector2 n = normalizedPosition();
    if (n != m_LastNormalized) {
        m_LastNormalized = n;
        onValueChanged.Raise(n);
    }
}

void ScrollRect::Reflect(Reflector& r) {
    r.Field("content", content);
    r.Field("viewport", viewport);
    r.Field("horizontal", horizontal);
    r.Field("vertical", vertical);
    r.Field("movementType", movementType);
    r.Field("elasticity", elasticity);
    r.Field("inertia", inertia);
    r.Field("decelerationRate", decelerationRate);
}

} // namespace engine
