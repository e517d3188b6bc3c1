/*
 * Looks up the pad button's name once in Awake and, when that button goes down, feeds the event
 * system a tap at the element's centre.
 */
#include "engine/ui/GamepadShortcut.h"

#include "engine/Engine.h"
#include "engine/assets/Reflect.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void GamepadShortcut::Awake() {
    m_Button = PadButtonNamed(button);
    // Count stands for an unknown name, and Update then ignores the pad.
    if (m_Button == PadButton::Count) Log::Error("GamepadShortcut on " + gameObject().name + ": no pad button '" + button + "'");
}

bool GamepadShortcut::Press() {
    EventSystem* events = EventSystem::current();
    auto* rect = gameObject().GetComponent<RectTransform>();
    if (!events || !rect) return false;
    const Vector2 centre = rect->WorldRect().center();
    GameObject* hit = EventSystem::RaycastTop(Engine::Current().scene(), centre);
    bool mine = false;
    // The topmost hit may be a child, such as a button's label, so the search climbs from it to
    // this object.
    for (GameObject* g = hit; g && !mine; g = g->Parent()) mine = g == &gameObject();
    if (!mine) return false;
    events->ProcessPointer({PointerPhase::Down, PointerId, centre});
    events->ProcessPointer({PointerPhase::Up, PointerId, centre});
    return true;
}

void GamepadShortcut::Update() {
    if (m_Button != PadButton::Count && Engine::Current().input().GetPadButtonDown(m_Button)) Press();
}

void GamepadShortcut::Reflect(Reflector& r) { r.Field("button", button); }

} // namespace engine
