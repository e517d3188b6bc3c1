#pragma once
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Reflector;

// A scroll view: the content rectangle moves inside the viewport when dragged, keeps coasting after
// the release (inertia) and springs back when pulled past its ends (elastic) or stops there
// (clamped). Clipping comes from a RectMask on the viewport.
class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
    SKY_TYPE(ScrollRect, Component)
public:
    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport; // none: the scroll view's own rectangle
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f; // speed kept after one second
    Event<Vector2> onValueChanged;   // the normalised position

    Vector2 velocity() const { return m_Velocity; }
    void SetVelocity(Vector2 v) { m_Velocity = v; }
    void StopMovement() { m_Velocity = Vector2(0); }
    bool IsDragging() const { return m_Dragging; }

    // 0 at the left / bottom end, 1 at the right / top end.
    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 p);

    RectTransform& ViewRect() const;
    // The content's bounds and the view's, in the view's local frame.
    void Bounds(RectTransform::Rect& view, RectTransform::Rect& contentBounds) const;

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void LateUpdate() override;
    void OnDisable() override;
    void Reflect(Reflector& r) override;

private:
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentPosition(Vector2 p);

    Vector2 m_Velocity{0, 0};
    bool m_Dragging = false;
    Vector2 m_PointerStart{0, 0};
    Vector2 m_ContentStart{0, 0};
    Vector2 m_PrevPosition{0, 0};
    Vector2 m_LastNormalized{-1, -1};
};

} // namespace engine
