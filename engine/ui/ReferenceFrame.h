#pragma once
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Reflector;
class Transform;

// Keeps a layout made for one screen shape (the canvas's portrait reference) whole in a window of
// any shape. The rectangle sits centred in its parent, scaled uniformly so that `referenceSize`
// fits inside the parent, and along each axis either spans the parent or keeps the reference
// length: a portrait screen in a landscape window keeps its width, with bars beside it, and grows
// taller in a tall window. Children lay out in the frame's own units, as in the reference.
class ReferenceFrame : public Component {
    SKY_TYPE(ReferenceFrame, Component)
public:
    Vector2 referenceSize{1080, 1920};
    bool spanWidth = false;
    bool spanHeight = true;

    // Sizes, places and scales the rectangle in its parent now (the layout pass calls it first).
    void SetLayout();
    // The frame's scale: canvas units of the parent per unit of the frame.
    float scale() const { return m_Scale; }

    // Screen pixels per canvas unit at `t`: the root canvas's scale factor times the scale of
    // every frame on the way down. Text is drawn at this size so it stays sharp inside a frame.
    static float PixelsPerUnit(const Transform& t);

    void Awake() override { SetLayout(); }
    void OnEnable() override;
    void OnDisable() override;
    void Reflect(Reflector& r) override;

private:
    float m_Scale = 1;
};

} // namespace engine
