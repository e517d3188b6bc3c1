#pragma once
#include "engine/core/Event.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "game/core/CoreBehaviour.h"

namespace skyace {

enum class AxisOptions { Both = 0, Horizontal = 1, Vertical = 2 };

// An on-screen stick over its own rectangle (the touch area): a base ring (`background`) and a knob
// (`handle`). Its output is a direction in the unit circle: stick right is +x, stick up is +y.
// It takes the pointer events the UI hands it: a touch on its area that nothing drawn over it
// catches (the touch area needs a raycast target graphic). The same steps serve a stick moved by
// other means (keys, a bot) through Deflect and Release.
class Joystick : public CoreBehaviour,
                 public IPointerDownHandler,
                 public IInitializePotentialDragHandler,
                 public IDragHandler,
                 public IPointerUpHandler {
    SKY_TYPE(Joystick, CoreBehaviour)
public:
    Joystick() = default;
    Joystick(const Joystick& o)
        : CoreBehaviour(o), handleRange(o.handleRange), deadZone(o.deadZone), axisOptions(o.axisOptions),
          snapX(o.snapX), snapY(o.snapY), listenToPointers(o.listenToPointers), background(o.background),
          handle(o.handle) {}

    float handleRange = 1;
    float deadZone = 0;
    AxisOptions axisOptions = AxisOptions::Both;
    bool snapX = false;
    bool snapY = false;
    bool listenToPointers = true;
    Ref<RectTransform> background;
    Ref<RectTransform> handle;

    // Raised with Direction after every pointer-down and drag.
    Event<Vector2> OnChange;

    float Horizontal() const;
    float Vertical() const;
    Vector2 Direction();
    float HandleRange() const { return handleRange; }
    void SetHandleRange(float v) { handleRange = std::abs(v); }
    float DeadZone() const { return deadZone; }
    void SetDeadZone(float v) { deadZone = std::abs(v); }
    Vector2 RawInput() const { return input; }

    // Pointer steps, with the pointer in screen pixels (origin bottom-left).
    virtual void OnPointerDown(Vector2 screenPoint);
    virtual void OnDrag(Vector2 screenPoint);
    virtual void OnPointerUp(Vector2 screenPoint);

    // The UI's events: one pointer at a time steers; the stick follows it from the first pixel.
    void OnPointerDown(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

    // The stick pushed to `stick` (unit circle) without a pointer: the same filtering and report.
    virtual void Deflect(Vector2 stick);
    // The stick let go, as when the touch ends.
    virtual void Release() { OnPointerUp(Vector2(0)); }
    bool IsHeld() const { return m_Pointer >= 0 || m_Deflected; }

    void Start() override;
    void Update() override;
    void OnDisable() override;
    void Reflect(Reflector& r) override;

protected:
    // The deflection's size and direction (`normalised` is zero when the size is negligible).
    virtual void HandleInput(float magnitude, Vector2 normalised, Vector2 radius, Camera* camera);
    // A screen point in `rect`'s local frame; false when it cannot be converted.
    bool ScreenToLocal(const RectTransform& rect, Vector2 screen, Vector2& local) const;
    Vector2 ScreenPointOf(Vector3 world) const;

    Ref<RectTransform> baseRect;
    Ref<Canvas> canvas;
    Camera* cam = nullptr;
    Vector2 input{0};
    Vector2 direction{0};

private:
    float SnapFloat(float value, AxisOptions snapAxis) const;
    // `ring`: the background's rectangle when the caller has it at hand.
    void FilterAndPlace(Vector2 radius, const RectTransform::Rect* ring = nullptr);
    int m_Pointer = -1;
    bool m_Deflected = false;
};

// The joystick the player uses: its base ring appears where the thumb touches the steering area and
// follows the thumb when it is dragged far.
class DynamicJoystick : public Joystick {
    SKY_TYPE(DynamicJoystick, Joystick)
public:
    DynamicJoystick() = default;
    DynamicJoystick(const DynamicJoystick& o) : Joystick(o), moveThreshold(o.moveThreshold) {}

    float moveThreshold = 1;
    float MoveThreshold() const { return moveThreshold; }
    void SetMoveThreshold(float v) { moveThreshold = std::abs(v); }

    // Raised when the touch ends.
    Event<> OnUp;

    using Joystick::OnPointerDown;
    using Joystick::OnPointerUp;
    void Initialize() override;
    void OnPointerDown(Vector2 screenPoint) override;
    void OnPointerUp(Vector2 screenPoint) override;
    void Reflect(Reflector& r) override;

protected:
    void HandleInput(float magnitude, Vector2 normalised, Vector2 radius, Camera* camera) override;
};

} // namespace skyace
