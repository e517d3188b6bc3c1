#pragma once
#include <map>
#include <vector>

#include "engine/input/Input.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Canvas;
class Graphic;
class Scene;

// Turns the frame's pointer reports into UI events. Each pointer (the mouse, every finger) is
// tracked on its own: what it pressed, what it drags and what it hovers. Hit testing follows the
// drawing order: the topmost raycast target under the pointer wins.
class EventSystem : public Component {
    SKY_TYPE(EventSystem, Component)
public:
    float pixelDragThreshold = 10;

    struct RaycastResult {
        GameObject* gameObject = nullptr;
        Graphic* graphic = nullptr;
        Canvas* canvas = nullptr;
    };
    // Every raycast target under a screen point, topmost first.
    static void RaycastAll(const Scene& scene, Vector2 screenPoint, std::vector<RaycastResult>& out);
    static GameObject* RaycastTop(const Scene& scene, Vector2 screenPoint);

    // The first active event system of the running scene, or none.
    static EventSystem* current();

    // The nearest object from `start` upward with an enabled handler of kind I; none when nothing
    // on the way handles it.
    template <class I> static GameObject* GetEventHandler(GameObject* start);
    // Calls `fn` on every enabled component of `target` implementing I; false when there is none.
    template <class I, class Fn> static bool Execute(GameObject* target, Fn&& fn);

    // Feeds one pointer report (the frame's input does this in Update; tests may call it).
    void ProcessPointer(const PointerEvent& e);
    bool IsPointerPressed(int pointerId) const;
    // Whether a pointer is over a UI raycast target.
    bool IsPointerOverGameObject(int pointerId) const;

    int ExecutionOrder() const override { return -1000; }
    void Update() override;
    void OnDisable() override;
    void Reflect(Reflector& r) override;

private:
    struct PointerState {
        PointerEventData data;
        std::vector<Ref<GameObject>> hovered; // deepest first
        bool pressed = false;
        Vector2 last{0, 0};
    };
    void UpdateHover(PointerState& s, GameObject* target);
    void Release(PointerState& s, bool cancelled);
    std::map<int, PointerState> m_Pointers;
    std::vector<Canvas*> m_Canvases;
};

template <class I> GameObject* EventSystem::GetEventHandler(GameObject* start) {
    for (GameObject* g = start; g; g = g->Parent()) {
        for (auto& c : g->Components())
            if (c->isActiveAndEnabled() && TypeCast<I>(c.get())) return g;
    }
    return nullptr;
}

template <class I, class Fn> bool EventSystem::Execute(GameObject* target, Fn&& fn) {
    if (!target) return false;
    // Handlers may add or remove components: collect first.
    std::vector<Ref<Component>> handlers;
    for (auto& c : target->Components())
        if (c->isActiveAndEnabled() && TypeCast<I>(c.get())) handlers.emplace_back(c.get());
    for (auto& h : handlers) {
        Component* c = h.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        I* handler = TypeCast<I>(c);
        Scene::Guard(c, "pointer event", [&] { fn(*handler); });
    }
    return !handlers.empty();
}

} // namespace engine
