/*
 * Passes a click on an interactable button first to OnAnyClick and then to its own onClick
 * bindings, whose targets are given as authored data.
 */
#include "engine/ui/Button.h"

#include "engine/assets/Reflect.h"
#include "engine/scene/GameObject.h"

namespace engine {

void Button::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    OnAnyClick().Raise(*this);
    Press();
}

void Button::OnValidate() { onClick.Validate("Button on '" + gameObject().name + "'"); }

void Button::Reflect(Reflector& r) {
    Selectable::Reflect(r);
    r.Field("onClick", onClick.bindings);
}

} // namespace engine
