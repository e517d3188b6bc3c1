#pragma once
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Reflector;
class UiMesh;

// Something the UI draws in its rectangle: images and text. Graphics draw in hierarchy order
// (children over parents, later siblings over earlier) and, with `raycastTarget`, catch pointers in
// that order, topmost first.
class Graphic : public Component {
    SKY_ABSTRACT_TYPE(Graphic, Component)
public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    // A colour multiplier the controls set to show their state (pressed, disabled); not authored.
    Color tint() const { return m_Tint; }
    void SetTint(Color c) { m_Tint = c; }
    void SetAlpha(float a) { color.a = a; }

    // Writes the graphic's geometry in its rectangle's local frame.
    virtual void Populate(UiMesh& mesh) = 0;
    // Whether a screen point falls on the graphic (its rectangle by default).
    virtual bool Raycast(Vector2 screenPoint) const;

    void Reflect(Reflector& r) override;

private:
    Color m_Tint{1, 1, 1, 1};
};

// A rectangle that clips the graphics below it to itself (scroll views' viewports); pointers
// outside it do not reach them either. Masks nest by intersection.
class RectMask : public Component {
    SKY_TYPE(RectMask, Component)
public:
    // The clip rectangle (screen pixels) of the enabled masks above a graphic; false when none.
    static bool ClipFor(const GameObject& object, RectTransform::Rect& clip);
};

} // namespace engine
