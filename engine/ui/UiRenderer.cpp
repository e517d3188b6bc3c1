/*
 * Turns the scene's canvases into one draw list per frame. BuildDrawList updates each root canvas,
 * collects its graphics and skips those that cannot show. For the others it calls Begin, which
 * loads the matrix, colour and clip into the shared UiMesh, and then Populate, which writes quads
 * through it. Because that state is reused, Begin has to run before each graphic's Populate.
 */
#include "engine/ui/UiRenderer.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiResources.h"

namespace engine {

void UiMesh::Begin(const Graphic& graphic, float groupAlpha, bool clipped, const RectTransform::Rect& clip,
                   float canvasScale) {
    m_Matrix = graphic.transform().localToWorldMatrix();
    Color c = graphic.color, t = graphic.tint();
    // The alphas multiply: 0.5 each for colour, tint and group leave 0.125.
    m_Color = {c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a * groupAlpha};
    m_Alpha = groupAlpha;
    m_Clipped = clipped;
    m_Clip = clip;
    m_CanvasScale = canvasScale;
    if (clipped) m_List.SetClip({clip.x, clip.y, clip.width, clip.height});
    else m_List.ClearClip();
}

// Tests the quad's bounding box, so a rotated quad whose box touches the clip is kept although it
// may lie outside. The error only goes that way: a quad that shows is not dropped.
bool UiMesh::OutsideClip(const Vector2 (&p)[4]) const {
    if (!m_Clipped) return false;
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (auto& v : p) {
        x0 = std::min(x0, v.x), x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
    }
    return !m_Clip.Overlaps({x0, y0, x1 - x0, y1 - y0});
}

void UiMesh::ScreenQuad(const Vector2 (&p)[4], const Vector2 (&uv)[4], Color color, TextureId texture) {
    // An alpha that rounds to zero blends to exactly what is there: such a quad (the tail of a
    // fade) would cost its whole area for nothing.
    UiColor c(color);
    // Leaves before SetTexture, so a dropped quad does not change the list's texture between two
    // quads that could share a batch.
    if (c.a == 0 || OutsideClip(p)) return;
    UiVertex q[4];
    for (int i = 0; i < 4; ++i) q[i] = {p[i], uv[i], c};
    m_List.SetTexture(texture);
    m_List.AddQuad(q);
    ++m_Quads;
}

void UiMesh::PlainQuad(const Vector2 (&p)[4], const Color (&colors)[4]) {
    UiVertex q[4];
    bool shows = false;
    for (int i = 0; i < 4; ++i) {
        q[i] = {Vector2(m_Matrix * Vector4(p[i], 0, 1)), {0, 0}, UiColor(colors[i])};
        // One visible corner is enough, since a gradient may fade to clear at the others.
        shows = shows || q[i].color.a != 0;
    }
    const Vector2 s[4] = {q[0].position, q[1].position, q[2].position, q[3].position};
    if (!shows || OutsideClip(s)) return;
    // Texture 0 marks plain colour; LastBatchIsPlain relies on it.
    m_List.SetTexture(0);
    m_List.AddQuad(q);
    ++m_Quads;
}

void UiMesh::Quad(const Vector2 (&p)[4], const Vector2 (&uv)[4], Color color, TextureId texture) {
    Vector2 s[4];
    for (int i = 0; i < 4; ++i) s[i] = Vector2(m_Matrix * Vector4(p[i], 0, 1));
    ScreenQuad(s, uv, color, texture);
}

void UiMesh::Rect(const RectTransform::Rect& r, const UiRect& uv, Color color, TextureId texture) {
    const Vector2 p[4] = {{r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
    // Local y grows upwards but image y downwards, so the lower corners take uv.y + height. For
    // the full image, the lower-left corner gets (0, 1).
    const Vector2 t[4] = {{uv.x, uv.y + uv.height}, {uv.x + uv.width, uv.y + uv.height}, {uv.x + uv.width, uv.y},
                          {uv.x, uv.y}};
    Quad(p, t, color, texture);
}

void UiRenderer::BuildDrawList(Scene& scene, UiDrawList& list, UiResources& resources) {
    list.Clear();
    UiMesh mesh(list, resources);
    // Kept from frame to frame: the pass allocates nothing once the UI stops growing.
    static std::vector<Canvas*> canvases;
    // Both lists are shared by all calls, so BuildDrawList must not be entered again from a
    // Populate or run on two threads at once.
    static std::vector<Graphic*> graphics;
    Canvas::RootCanvases(scene, canvases);
    for (Canvas* canvas : canvases) {
        canvas->UpdateCanvas();
        // Set for each canvas, with null where it has no camera of its own, so the previous
        // canvas's camera does not carry over.
        list.SetCamera(canvas->renderMode == CanvasRenderMode::ScreenSpaceCamera ? canvas->worldCamera.get()
                                                                                : nullptr);
        graphics.clear();
        canvas->CollectGraphics(graphics);
        const float scale = canvas->scaleFactor();
        for (Graphic* g : graphics) {
            float alpha = CanvasGroup::GroupAlpha(g->gameObject());
            // The cheap alpha test comes first and spares hidden graphics the clip lookup.
            if (alpha <= 0 || g->color.a * g->tint().a <= 0) continue;
            RectTransform::Rect clip;
            bool clipped = RectMask::ClipFor(g->gameObject(), clip);
            if (clipped && (clip.width <= 0 || clip.height <= 0)) continue;
            mesh.Begin(*g, alpha, clipped, clip, scale);
            Scene::Guard(g, "Populate", [&] { g->Populate(mesh); });
        }
    }
    // Leaves no camera or clip behind for quads added to the list after this pass.
    list.SetCamera(nullptr);
    list.ClearClip();
}

void UiRenderer::BuildFrame() {
    Engine& e = Engine::Current();
    // Has to come first: the before-draw handlers may still move what the draw list is about to
    // read.
    e.PrepareDraw();
    BuildDrawList(e.scene(), e.uiDrawList(), e.Module<UiResources>());
}

} // namespace engine
