/*
 * Tracks whether a control is pressed or hovered and turns that, together with whether it may be
 * used, into a tint. Pointer events set the flags and tint at once; LateUpdate tints again each
 * frame, as interactability can change without an event reaching the control.
 */
#include "engine/ui/Selectable.h"

#include "engine/Engine.h"
#include "engine/assets/Reflect.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {
struct AnyClick {
    Event<Selectable&> event;
};
} // namespace

Event<Selectable&>& Selectable::OnAnyClick() { return Engine::Current().Module<AnyClick>().event; }

bool Selectable::IsInteractable() const { return interactable && m_Groups.AllowsInteraction(gameObject()); }

void Selectable::Awake() {
    // Comes before the tint, which does nothing without a graphic.
    if (!targetGraphic.IsSet()) targetGraphic = Ref<Graphic>(gameObject().GetComponent<Graphic>());
    ApplyTint();
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    m_Pressed = true;
    ApplyTint();
}

void Selectable::OnPointerUp(PointerEventData&) {
    // Not conditional on IsInteractable, so a control disabled while held down still lets go.
    m_Pressed = false;
    ApplyTint();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    m_Hovered = true;
    ApplyTint();
}

void Selectable::OnPointerExit(PointerEventData&) {
    m_Hovered = false;
    ApplyTint();
}

void Selectable::OnDisable() {
    // Clears both flags so the control does not look pressed or hovered when enabled again.
    m_Pressed = false;
    m_Hovered = false;
    ApplyTint();
}

void Selectable::LateUpdate() { ApplyTint(); }

void Selectable::ApplyTint() {
    Graphic* g = targetGraphic.get();
    if (!g) return;
    // Disabled wins over pressed, and pressed over hovered.
    Color c = !IsInteractable() ? disabledColor : m_Pressed ? pressedColor : m_Hovered ? highlightedColor : normalColor;
    g->SetTint(c);
}

void Selectable::Reflect(Reflector& r) {
    r.Field("interactable", interactable);
    r.Field("targetGraphic", targetGraphic);
    r.Field("normalColor", normalColor);
    r.Field("highlightedColor", highlightedColor);
    r.Field("pressedColor", pressedColor);
    r.Field("disabledColor", disabledColor);
}

} // namespace engine
