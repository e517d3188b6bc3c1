#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Camera;
class Graphic;
class Reflector;
class Scene;

enum class CanvasRenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1 };

// The root of a UI: it scales a portrait reference resolution to the window. In world space one unit
// is one screen pixel, origin at the bottom-left; the canvas's own rectangle covers the screen in
// canvas units (pixels / scaleFactor). An overlay canvas draws over every camera; a camera canvas is
// drawn right after its camera, so cameras of greater depth draw over it. Root canvases draw in
// `sortingOrder` (greater on top); a canvas inside another is part of the outer one.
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
    // True when no canvas sits above this one.
    bool isRootCanvas() const;
    bool ShapesHierarchyLookups() const override { return true; }

    // Places the canvas over the screen and lays out its rectangles.
    void Refresh();
    // The per-frame pass before input and drawing: follows a change of window size, then leaves the
    // layout as a rebuild of every layout group and a placement of every rectangle would.
    void UpdateCanvas();

    // The active root canvases of the scene, bottom first (sorting order, then scene order).
    static std::vector<Canvas*> RootCanvases(const Scene& scene);
    static void RootCanvases(const Scene& scene, std::vector<Canvas*>& out);
    // Active, enabled graphics under this canvas in drawing order (painter's order).
    void CollectGraphics(std::vector<Graphic*>& out) const;

    void Awake() override { Refresh(); }
    void Reflect(Reflector& r) override;

private:
    Vector2 m_LastScreen{0, 0};
    Vector2 m_PlacedUnits{0, 0}; // the canvas's size at the last layout pass
    struct ScaleInputs {
        Vector2 screen{-1, -1}, reference{0, 0};
        float match = 0;
        bool operator==(const ScaleInputs&) const = default;
    };
    mutable ScaleInputs m_ScaleFor;
    mutable float m_Scale = 1;
};

} // namespace engine
