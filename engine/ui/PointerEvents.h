#pragma once
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {

class Camera;
class GameObject;

// One pointer's state handed to the UI's event handlers. Positions are screen pixels, origin at
// the bottom-left.
struct PointerEventData {
    int pointerId = 0;
    Vector2 position{0, 0};
    Vector2 delta{0, 0};
    Vector2 pressPosition{0, 0};
    // The topmost object under the pointer when the event was sent (none over empty space).
    Ref<GameObject> pointerCurrentRaycast;
    // The object that took the press, and the one that takes the drag.
    Ref<GameObject> pointerPress;
    Ref<GameObject> pointerDrag;
    bool dragging = false;
    bool eligibleForClick = false;
    // Dragging starts once the pointer has moved this far from the press; a handler of
    // OnInitializePotentialDrag may switch the threshold off.
    bool useDragThreshold = true;
    // The camera of the canvas under the pointer: none for screen-space canvases.
    Camera* pressEventCamera = nullptr;
    Camera* enterEventCamera = nullptr;
};

// Components receive pointer events by implementing these. The event system finds, from the object
// under the pointer upward, the first object with an enabled component implementing the handler,
// and calls every such component on it.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
// Sent to the object that took the press, wherever the pointer is released.
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
// A press and release over the same object, with no drag in between.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
// The pointer left the object (moved off it, or a touch ended).
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
// Sent once the pointer has moved past the drag threshold with the press held...
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
// ...then on every move while held...
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
// ...and once at the release.
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
// Called at the press on the object that would take a drag (a scroll view stops coasting here).
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};

} // namespace engine
