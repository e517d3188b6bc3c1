#pragma once
#include "engine/scene/BindableEvent.h"
#include "engine/ui/Selectable.h"

namespace engine {

// A control that raises `onClick` when pressed and released over it while interactable.
//   {"type": "Button", "onClick": [{"target": {"ref": "root", "component": "StartView"}, "method": "StartGame"}]}
class Button : public Selectable, public IPointerClickHandler {
    SKY_TYPE(Button, Selectable)
public:
    BindableEvent<> onClick;

    // A click from code: the same as the player's, interactable or not.
    void Press() { onClick.Invoke(); }

    void OnPointerClick(PointerEventData& e) override;
    void OnValidate() override;
    void Reflect(Reflector& r) override;
};

} // namespace engine
