/*
 * Turns a touch, or a push from code, into a stick vector, and moves the knob and ring to match.
 * Pointer events are first filtered by finger id, then passed to the screen-point overloads, which
 * measure the touch from the ring's centre in units of its radius. Touches and Deflect meet in
 * FilterAndPlace, which applies the axis limit and dead zone, places the knob and raises OnChange.
 * The dynamic stick uses the same path, but first puts its ring under the thumb and later lets it
 * trail a far drag.
 */
#include "game/gameplay/space/Joystick.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"

namespace skyace {

void Joystick::Start() {
    // Loaded values bypass the setters, so the sign is dropped here as well.
    handleRange = std::abs(handleRange);
    deadZone = std::abs(deadZone);
    baseRect = Ref<RectTransform>(GetComponent<RectTransform>());
    canvas = Ref<Canvas>(GetComponentInParent<Canvas>(true));
    if (!canvas) Log::Error("The Joystick is not placed inside a canvas");
    if (RectTransform* bg = background.get()) bg->SetPivot({0.5f, 0.5f});
    if (RectTransform* h = handle.get()) {
        // With anchors and pivot centred, an anchoredPosition of zero is the middle of the knob's
        // parent.
        h->anchorMin = h->anchorMax = h->pivot = {0.5f, 0.5f};
        h->anchoredPosition = Vector2(0);
        h->Refresh();
    }
}

void Joystick::Update() {
    CoreBehaviour::Update();
    if (m_Pointer >= 0 && Engine::Current().IsGamePaused()) {
        // The thumb's lift will not reach a paused game: the stick lets go now.
        m_Pointer = -1;
        // This is the virtual screen-point overload, so a dynamic stick also hides its ring and
        // raises OnUp. The point itself is not used.
        OnPointerUp(Vector2(0));
    }
}

void Joystick::OnPointerDown(PointerEventData& e) {
    // A paused game takes no steering; one finger at a time steers.
    if (!listenToPointers || m_Pointer >= 0 || Engine::Current().IsGamePaused()) return;
    // Stored before the first step, so OnChange listeners already see IsHeld as true.
    m_Pointer = e.pointerId;
    OnPointerDown(e.position);
}

void Joystick::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

void Joystick::OnDrag(PointerEventData& e) {
    if (e.pointerId == m_Pointer) OnDrag(e.position);
}

void Joystick::OnPointerUp(PointerEventData& e) {
    // The lift of a second finger must not release the stick held by the first.
    if (e.pointerId != m_Pointer) return;
    m_Pointer = -1;
    OnPointerUp(e.position);
}

void Joystick::OnDisable() {
    // A touch that ends while the stick is hidden never reaches it: forget it rather than wait.
    m_Pointer = -1;
    // Only the state is cleared: the knob is not moved and OnUp is not raised.
    m_Deflected = false;
    input = Vector2(0);
    CoreBehaviour::OnDisable();
}

float Joystick::SnapFloat(float value, AxisOptions snapAxis) const {
    // Without this exit the two-axis branches could turn a zero into -1.
    if (value == 0) return value;
    if (axisOptions == AxisOptions::Both) {
        // The angle is measured from straight up. An axis reads 0 within 22.5 degrees of the other
        // axis, so snapping both gives eight directions: input (0.3, 0.9) lies about 18 degrees
        // from up and gives (0, 1), while (0.5, 0.5) at 45 degrees gives (1, 1).
        float angle = math::Angle(Vector3(input, 0), Vector3(0, 1, 0));
        if (snapAxis == AxisOptions::Horizontal) return (angle < 22.5f || angle > 157.5f) ? 0.0f : (value > 0 ? 1.0f : -1.0f);
        if (snapAxis == AxisOptions::Vertical) return (angle > 67.5f && angle < 112.5f) ? 0.0f : (value > 0 ? 1.0f : -1.0f);
        return value;
    }
    return value > 0 ? 1.0f : (value < 0 ? -1.0f : 0.0f);
}

float Joystick::Horizontal() const { return snapX ? SnapFloat(input.x, AxisOptions::Horizontal) : input.x; }
float Joystick::Vertical() const { return snapY ? SnapFloat(input.y, AxisOptions::Vertical) : input.y; }

Vector2 Joystick::Direction() {
    direction = {Horizontal(), Vertical()};
    return direction;
}

Vector2 Joystick::ScreenPointOf(Vector3 world) const {
    if (cam) {
        Vector3 s = cam->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    return {world.x, world.y}; // an overlay canvas's world is the screen
}

bool Joystick::ScreenToLocal(const RectTransform& rect, Vector2 screen, Vector2& local) const {
    if (!cam) {
        local = rect.WorldToLocal({screen.x, screen.y, rect.transform().position().z});
        return true;
    }
    // Camera canvas: the ray through the pixel meets the rectangle's plane.
    Vector2 size = Camera::ScreenSize();
    // Pixel to a 0..1 position inside the camera's part of the screen. On a 1920-pixel screen
    // filled by the camera, x = 1440 gives 0.75, which becomes 0.5 in the -1..1 range used for the
    // ray.
    float vx = (screen.x / size.x - cam->rect.x) / cam->rect.z;
    float vy = (screen.y / size.y - cam->rect.y) / cam->rect.w;
    float t = std::tan(cam->fieldOfView * 0.5f * math::Deg2Rad);
    Vector3 dir = cam->transform().rotation() * Vector3((2 * vx - 1) * t * cam->Aspect(), (2 * vy - 1) * t, 1);
    Vector3 origin = cam->transform().position();
    Vector3 n = rect.transform().forward();
    float denom = glm::dot(dir, n);
    // A ray almost parallel to the plane has no usable crossing, and dividing by denom would blow
    // up. On failure `local` is left unwritten.
    if (std::abs(denom) < 1e-6f) return false;
    float k = glm::dot(rect.transform().position() - origin, n) / denom;
    // The plane lies behind the camera along this ray.
    if (k < 0) return false;
    local = rect.WorldToLocal(origin + dir * k);
    return true;
}

void Joystick::OnPointerDown(Vector2 screenPoint) { OnDrag(screenPoint); }

void Joystick::OnDrag(Vector2 p) {
    Canvas* c = canvas.get();
    RectTransform* bg = background.get();
    if (!c || !bg) throw std::logic_error("The Joystick has no canvas or background");
    // Must be set before ScreenPointOf, which picks its conversion by `cam`.
    cam = c->EventCamera();
    Vector2 centre = ScreenPointOf(bg->transform().position());
    Vector2 radius = bg->size() * 0.5f;
    // The radius is in canvas units and the touch in pixels, hence the scale factor. A ring 200
    // units wide at scale 1.5 has a radius of 150 pixels, so a touch 75 pixels right of centre
    // gives x = 0.5.
    input = (p - centre) / (radius * c->scaleFactor());
    FilterAndPlace(radius);
}

void Joystick::Deflect(Vector2 stick) {
    RectTransform* bg = background.get();
    m_Deflected = true;
    float m = glm::length(stick);
    input = m > 1 ? stick / m : stick; // a stick pushed by other means stays inside its ring
    if (!bg) {
        // Without a ring the input is still filtered and reported; the zero radius keeps the knob
        // at its centre.
        FilterAndPlace(Vector2(0));
        return;
    }
    // Pushed every frame: the ring's rectangle is worked out once for its radius and the knob's place.
    const RectTransform::Rect ring = bg->rect();
    FilterAndPlace(ring.size() * 0.5f, &ring);
}

void Joystick::FilterAndPlace(Vector2 radius, const RectTransform::Rect* ring) {
    // The blocked axis is cleared before the length is taken, so sideways movement cannot lift the
    // stick out of its dead zone.
    if (axisOptions == AxisOptions::Horizontal) input.y = 0;
    else if (axisOptions == AxisOptions::Vertical) input.x = 0;
    float m = glm::length(input);
    Vector2 n = m > 1e-05f ? input / m : Vector2(0);
    // May change `input`, so the knob's place and the reported direction are worked out only
    // afterwards.
    HandleInput(m, n, radius, cam);
    if (RectTransform* h = handle.get()) {
        const Vector2 at = input * radius * handleRange;
        // A ring that follows the thumb moves but keeps its size, so its rectangle still holds.
        if (ring && background && h->transform().parent() == &background->transform())
            h->SetAnchoredPosition(at, *ring);
        else {
            h->anchoredPosition = at;
            h->Refresh();
        }
    }
    OnChange.Raise(Direction());
}

void Joystick::HandleInput(float magnitude, Vector2 normalised, Vector2, Camera*) {
    // The dead zone cuts but does not rescale: with 0.2, a magnitude of 0.2 gives zero and 0.25
    // stays 0.25. Beyond the ring the input is cut to length 1.
    if (magnitude > deadZone) {
        if (magnitude > 1) input = normalised;
    } else {
        input = Vector2(0);
    }
}

void Joystick::OnPointerUp(Vector2) {
    m_Deflected = false;
    // The return to centre is not reported through OnChange; readers of the stick simply get zero
    // from here on.
    input = Vector2(0);
    if (RectTransform* h = handle.get()) {
        h->anchoredPosition = Vector2(0);
        h->Refresh();
    }
}

void Joystick::Reflect(Reflector& r) {
    CoreBehaviour::Reflect(r);
    r.Field("handleRange", handleRange);
    r.Field("deadZone", deadZone);
    r.Field("axisOptions", axisOptions);
    r.Field("snapX", snapX);
    r.Field("snapY", snapY);
    r.Field("listenToPointers", listenToPointers);
    r.Field("background", background);
    r.Field("handle", handle);
}

// ---------------------------------------------------------------- DynamicJoystick

void DynamicJoystick::Initialize() {
    Joystick::Initialize();
    moveThreshold = std::abs(moveThreshold);
    // The ring stays hidden until a touch places it.
    if (RectTransform* bg = background.get()) bg->gameObject().SetActive(false);
}

void DynamicJoystick::OnPointerDown(Vector2 p) {
    RectTransform* bg = background.get();
    RectTransform* area = baseRect.get();
    if (bg && area) {
        // ScreenToLocal depends on the camera, so it is fetched before the conversion.
        cam = canvas ? canvas->EventCamera() : nullptr;
        Vector2 q;
        Vector2 at(0);
        if (ScreenToLocal(*area, p, q)) {
            Vector2 size = area->size();
            // `q` is measured from the area's pivot, while anchoredPosition counts from the ring's
            // anchor. In an 800 by 600 area with a centred pivot and the anchor at the lower left,
            // q = (100, -50) becomes (500, 250). If the conversion fails, the ring goes to its
            // anchor.
            at = q - bg->anchorMax * size + area->pivot * size;
        }
        bg->anchoredPosition = at;
        bg->gameObject().SetActive(true);
        bg->Refresh();
    }
    // Runs after the ring is placed, because the base step measures the touch from the ring's new
    // centre.
    Joystick::OnPointerDown(p);
}

void DynamicJoystick::OnPointerUp(Vector2 p) {
    if (RectTransform* bg = background.get()) bg->gameObject().SetActive(false);
    Joystick::OnPointerUp(p);
    // Raised last, so listeners find the ring hidden and the input at zero.
    OnUp.Raise();
}

void DynamicJoystick::HandleInput(float magnitude, Vector2 normalised, Vector2 radius, Camera* camera) {
    // Dragged beyond the threshold, the base ring follows the thumb.
    if (magnitude > moveThreshold) {
        if (RectTransform* bg = background.get()) {
            // The ring moves only by the excess: with threshold 1, radius 100 and magnitude 1.5 it
            // shifts 50 units towards the thumb. The next drag is then measured from the new
            // centre.
            bg->anchoredPosition += normalised * (magnitude - moveThreshold) * radius;
            bg->Refresh();
        }
    }
    Joystick::HandleInput(magnitude, normalised, radius, camera);
}

void DynamicJoystick::Reflect(Reflector& r) {
    Joystick::Reflect(r);
    r.Field("moveThreshold", moveThreshold);
}

} // namespace skyace
