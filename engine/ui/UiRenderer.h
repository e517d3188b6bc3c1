#pragma once
#include "engine/math/Math.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Graphic;
class Scene;
class UiResources;

// Geometry writer handed to a graphic: takes points in the graphic's local frame, places them on
// the screen and writes them into the frame's draw list with the graphic's colour, group alpha and
// clip. Quads entirely outside the clip are dropped.
class UiMesh {
public:
    UiMesh(UiDrawList& list, UiResources& resources) : m_List(list), m_Resources(resources) {}

    // Prepares for one graphic.
    void Begin(const Graphic& graphic, float groupAlpha, bool clipped, const RectTransform::Rect& clip,
               float canvasScale);

    UiResources& resources() { return m_Resources; }
    // Screen pixels per canvas unit of the graphic's canvas (the canvas's scale factor).
    float canvasScale() const { return m_CanvasScale; }
    const Matrix4& matrix() const { return m_Matrix; }
    // The graphic's colour with its tint and group alpha: what a plain quad is drawn with.
    Color baseColor() const { return m_Color; }

    // A quad in local coordinates, counter-clockwise from the lower-left, with image coordinates per
    // corner (top-left origin). A triangle repeats its last corner.
    void Quad(const Vector2 (&position)[4], const Vector2 (&uv)[4], Color color, TextureId texture);
    // An axis-aligned local rectangle showing the image part `uv` (x, y top-left; width, height).
    void Rect(const RectTransform::Rect& r, const UiRect& uv, Color color, TextureId texture);
    // A quad already in screen pixels (text glyphs placed on whole pixels). Left out when its
    // alpha rounds to nothing.
    void ScreenQuad(const Vector2 (&position)[4], const Vector2 (&uv)[4], Color color, TextureId texture);
    // A quad of plain colour graded between its corners (local coordinates, as Quad), with no image:
    // a software renderer fills it at about half the cost of a sampled one.
    void PlainQuad(const Vector2 (&position)[4], const Color (&colors)[4]);

    size_t quadsWritten() const { return m_Quads; }
    // Whether the draw list's last batch is of plain colour: a graphic drawn in both kinds starts
    // with that kind, so that it shares the batch.
    bool LastBatchIsPlain() const { return !m_List.Batches().empty() && m_List.Batches().back().texture == 0; }

private:
    bool OutsideClip(const Vector2 (&screen)[4]) const;

    UiDrawList& m_List;
    UiResources& m_Resources;
    Matrix4 m_Matrix{1};
    Color m_Color;
    float m_Alpha = 1;
    float m_CanvasScale = 1;
    bool m_Clipped = false;
    RectTransform::Rect m_Clip;
    size_t m_Quads = 0;
};

// Fills the frame's draw list from the scene's canvases: root canvases in sorting order, each
// canvas's graphics in hierarchy order, batched by texture, clip and camera.
class UiRenderer {
public:
    static void BuildDrawList(Scene& scene, UiDrawList& list, UiResources& resources);
    // The running engine's scene into its draw list (the engine's end-of-frame step), once what
    // only places the drawn has run (the engine's before-draw handlers).
    static void BuildFrame();
};

} // namespace engine
