/*
 * Turns pointer reports into handler calls. Update lays out the root canvases first, since hit
 * tests use their rectangles, then hands each report to ProcessPointer, which finds the object
 * under the point, records it in that pointer's state and acts by phase. UpdateHover compares
 * ancestor chains to send enter and exit, and Release ends a press after a lift or a repeated
 * Down. Handlers can change the hierarchy or this state, so references are read again between
 * calls.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/assets/Reflect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

void EventSystem::RaycastAll(const Scene& scene, Vector2 p, std::vector<RaycastResult>& out) {
    out.clear();
    std::vector<Canvas*> canvases = Canvas::RootCanvases(scene);
    std::vector<Graphic*> graphics;
    // Canvases and graphics both come bottom first, so walking them backwards gives topmost first;
    // RaycastTop depends on this when it takes the front.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        graphics.clear();
        (*it)->CollectGraphics(graphics);
        for (auto g = graphics.rbegin(); g != graphics.rend(); ++g) {
            Graphic* graphic = *g;
            if (!graphic->raycastTarget || !graphic->Raycast(p)) continue;
            if (!CanvasGroup::BlocksRaycasts(graphic->gameObject())) continue;
            RectTransform::Rect clip;
            // ClipFor returns false when no mask applies and leaves the clip untouched, so the
            // rectangle is consulted only after it returns true.
            if (RectMask::ClipFor(graphic->gameObject(), clip) && !clip.Contains(p)) continue;
            out.push_back({&graphic->gameObject(), graphic, *it});
        }
    }
}

GameObject* EventSystem::RaycastTop(const Scene& scene, Vector2 p) {
    std::vector<RaycastResult> hits;
    RaycastAll(scene, p, hits);
    return hits.empty() ? nullptr : hits.front().gameObject;
}

EventSystem* EventSystem::current() {
    if (!Engine::HasCurrent()) return nullptr;
    return Engine::Current().scene().FindObjectOfType<EventSystem>();
}

bool EventSystem::IsPointerPressed(int id) const {
    auto it = m_Pointers.find(id);
    return it != m_Pointers.end() && it->second.pressed;
}

bool EventSystem::IsPointerOverGameObject(int id) const {
    auto it = m_Pointers.find(id);
    // Answers from the pointer's latest report without a new hit test; an id that has not reported
    // gives false.
    return it != m_Pointers.end() && static_cast<bool>(it->second.data.pointerCurrentRaycast);
}

// Hovering covers the target and its ancestors, so moving between two children of one panel sends
// exit and enter to the children and nothing to the panel. A null target sends exits only.
void EventSystem::UpdateHover(PointerState& s, GameObject* target) {
    std::vector<Ref<GameObject>> chain;
    for (GameObject* g = target; g; g = g->Parent()) chain.emplace_back(g);
    auto contains = [](const std::vector<Ref<GameObject>>& list, const Ref<GameObject>& g) {
        return std::find(list.begin(), list.end(), g) != list.end();
    };
    std::vector<Ref<GameObject>> old = s.hovered;
    // Stored before the handlers run; the loops below walk local lists, so a handler that feeds
    // another report for this pointer does not alter them.
    s.hovered = chain;
    for (auto& g : old)
        if (g && !contains(chain, g))
            Execute<IPointerExitHandler>(g.get(), [&](IPointerExitHandler& h) { h.OnPointerExit(s.data); });
    // Exits go deepest first, as the chain is stored; enters go in reverse, so a panel hears of
    // the pointer before the button inside it.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        if (*it && !contains(old, *it))
            Execute<IPointerEnterHandler>(it->get(), [&](IPointerEnterHandler& h) { h.OnPointerEnter(s.data); });
}

void EventSystem::Release(PointerState& s, bool cancelled) {
    PointerEventData& d = s.data;
    GameObject* over = d.pointerCurrentRaycast.get();
    if (GameObject* press = d.pointerPress.get()) {
        Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
        // The search climbs from the object under the pointer, so letting go over a label inside
        // the pressed button still clicks the button, while letting go outside it does not.
        GameObject* clickHandler = GetEventHandler<IPointerClickHandler>(over);
        // The pressed object is read again because the up handler may have changed it. Should both
        // sides be null, Execute returns without calling anything.
        if (!cancelled && d.eligibleForClick && clickHandler == d.pointerPress.get())
            Execute<IPointerClickHandler>(clickHandler, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    }
    // A cancelled press still ends its drag, so a handler that saw OnBeginDrag can finish.
    if (d.dragging)
        if (GameObject* drag = d.pointerDrag.get())
            Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    // Cleared only after the handlers above, which can still read the press and drag from the
    // event data.
    d.pointerPress.Reset();
    d.pointerDrag.Reset();
    d.dragging = false;
    d.eligibleForClick = false;
    s.pressed = false;
}

void EventSystem::ProcessPointer(const PointerEvent& e) {
    // The first report of an id creates its state, which then stays until OnDisable.
    PointerState& s = m_Pointers[e.id];
    PointerEventData& d = s.data;
    const Scene& scene = Engine::Current().scene();
    d.pointerId = e.id;
    // A finger can land far from where it last lifted, so a Down carries no movement.
    d.delta = e.phase == PointerPhase::Down ? Vector2(0) : e.position - s.last;
    d.position = e.position;
    s.last = e.position;
    GameObject* hit = RaycastTop(scene, e.position);
    d.pointerCurrentRaycast = Ref<GameObject>(hit);
    // Id 0 is the mouse; the rest are treated as fingers, including the taps GamepadShortcut
    // sends.
    const bool touch = e.id != 0;

    switch (e.phase) {
    case PointerPhase::Down: {
        if (s.pressed) Release(s, true); // a lost release: end the old press first
        UpdateHover(s, hit);
        s.pressed = true;
        d.pressPosition = e.position;
        d.eligibleForClick = true;
        d.dragging = false;
        // Set anew for each press; while it is false, a drag begins on the first Move whatever the
        // distance.
        d.useDragThreshold = true;
        // The nearest down handler takes the press. Only if there is none up the chain is the
        // nearest click handler recorded, so that an object handling clicks alone can still match
        // in Release.
        GameObject* press = GetEventHandler<IPointerDownHandler>(hit);
        if (press) Execute<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
        else press = GetEventHandler<IPointerClickHandler>(hit);
        d.pointerPress = Ref<GameObject>(press);
        GameObject* drag = GetEventHandler<IDragHandler>(hit);
        d.pointerDrag = Ref<GameObject>(drag);
        if (drag)
            Execute<IInitializePotentialDragHandler>(
                drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
        break;
    }
    case PointerPhase::Move: {
        UpdateHover(s, hit);
        if (!s.pressed) break;
        GameObject* drag = d.pointerDrag.get();
        if (!drag) break;
        // The distance is measured from the press point, not from the last Move: with a threshold
        // of 10, an offset of (6, 8) has length 10 and starts the drag, while (6, 7), about 9.2,
        // does not. The Move that starts a drag also delivers its first OnDrag.
        if (!d.dragging && (!d.useDragThreshold || glm::length(e.position - d.pressPosition) >= pixelDragThreshold)) {
            Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
            d.dragging = true;
        }
        if (d.dragging) {
            // A drag taken by something other than the pressed object ends that press: no click.
            if (d.pointerPress && d.pointerPress.get() != drag) {
                Execute<IPointerUpHandler>(d.pointerPress.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
                d.eligibleForClick = false;
                // With the press dropped, Release later sends neither a second OnPointerUp nor a
                // click.
                d.pointerPress.Reset();
            }
            // Read again because the begin or up handler may have dropped the drag.
            if (GameObject* still = d.pointerDrag.get())
                Execute<IDragHandler>(still, [&](IDragHandler& h) { h.OnDrag(d); });
        }
        break;
    }
    case PointerPhase::Up: {
        if (s.pressed) Release(s, false);
        // A finger lifted is no longer over anything; the mouse still is.
        if (touch) UpdateHover(s, nullptr);
        else UpdateHover(s, hit);
        break;
    }
    }
}

void EventSystem::Update() {
    Engine& engine = Engine::Current();
    if (current() != this) return; // one event system serves the scene
    Canvas::RootCanvases(engine.scene(), m_Canvases);
    for (Canvas* c : m_Canvases) c->UpdateCanvas();
    // Copy: a handler may load a scene or otherwise touch the input. The copy's buffer is kept
    // between frames (outside this system, which a handler may destroy), so a held touch allocates nothing.
    static std::vector<PointerEvent> spare;
    std::vector<PointerEvent> events = std::move(spare);
    events.assign(engine.input().Pointers().begin(), engine.input().Pointers().end());
    for (const PointerEvent& e : events) ProcessPointer(e);
    events.clear();
    // Keeps whichever buffer has the greater capacity, emptied of its events.
    if (events.capacity() > spare.capacity()) spare = std::move(events);
}

// Presses, drags and hovers are all forgotten, so a pointer held down meanwhile needs a new Down
// before it can click or drag.
void EventSystem::OnDisable() {
    // No events on the way out: the objects they would reach may be going too.
    m_Pointers.clear();
}

void EventSystem::Reflect(Reflector& r) { r.Field("pixelDragThreshold", pixelDragThreshold); }

} // namespace engine
