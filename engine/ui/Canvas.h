#pragma once
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Camera;
class Reflector;

enum class CanvasRenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1 };

// The root of a UI: it scales a portrait reference resolution to the window. In world space one unit
// is one screen pixel, origin at the bottom-left; the canvas's own rectangle covers the screen in
// canvas units (pixels / scaleFactor).
class Canvas : public Component {
    SKY_TYPE(Canvas, Component)
public:
    Vector2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0.5f; // 0: scale by width, 1: by height, between: blended (log)
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;
    int sortingOrder = 0;

    float scaleFactor() const;
    // The screen's size in this canvas's units (the reference resolution's scale).
    static Vector2 ScreenSizeInCanvasUnits(const Canvas* canvas);
    // The camera that events use: the world camera in camera mode, else none.
    Camera* EventCamera() const;

    // Places the canvas over the screen and lays out its rectangles.
    void Refresh();
    void Awake() override { Refresh(); }
    void Reflect(Reflector& r) override;
};

} // namespace engine
