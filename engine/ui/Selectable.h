#pragma once
#include "engine/core/Event.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Graphic;
class Reflector;

// Base of the controls: takes input only while interactable (its own switch and every canvas group
// above it), and tints its target graphic to show whether it is pressed, hovered or disabled.
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
    SKY_ABSTRACT_TYPE(Selectable, Component)
public:
    // Raised when the player clicks any interactable control of the running engine (the game plays
    // its click sound on it); a click made from code is silent.
    static Event<Selectable&>& OnAnyClick();

    bool interactable = true;
    Ref<Graphic> targetGraphic; // none: the graphic on the same object
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    bool IsInteractable() const;
    bool IsPressed() const { return m_Pressed; }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;

    // Moving a control under other groups changes whether it may be used.
    bool ShapesHierarchyLookups() const override { return true; }
    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override;
    void Reflect(Reflector& r) override;

protected:
    void ApplyTint();

private:
    CanvasGroup::Chain m_Groups;
    bool m_Pressed = false;
    bool m_Hovered = false;
};

} // namespace engine
