/*
 * Fits a canvas to the screen and gathers the graphics on it. A root canvas gets a uniform scale
 * from the screen size and its reference resolution, and UpdateCanvas runs the layout pass over
 * its rectangle, measured in the scaled units. The last screen size and the last placed size are
 * remembered, so UpdateCanvas refreshes the root or asks for a full placement only after a change.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutPass.h"
#include "engine/ui/RectTransform.h"

namespace engine {

float Canvas::scaleFactor() const {
    Vector2 s = Camera::ScreenSize();
    // Asked for every rectangle placed: worked out again only when what it depends on changes.
    ScaleInputs in{s, referenceResolution, matchWidthOrHeight};
    if (in == m_ScaleFor) return m_Scale;
    // Stored before the size check, so the fallback of 1 is remembered for these inputs too.
    m_ScaleFor = in;
    if (s.x <= 0 || s.y <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return m_Scale = 1.0f;
    float w = std::log2(s.x / referenceResolution.x);
    float h = std::log2(s.y / referenceResolution.y);
    // Blends the two ratios as powers of two, so that doubling and halving cancel out. A 2000x1000
    // screen with a 1000x1000 reference has w = 1 and h = 0: match 0 gives 2, match 1 gives 1, and
    // 0.5 gives about 1.41.
    return m_Scale = std::pow(2.0f, w + (h - w) * math::Clamp01(matchWidthOrHeight));
}

Vector2 Canvas::ScreenSizeInCanvasUnits(const Canvas* canvas) {
    Vector2 s = Camera::ScreenSize();
    float k = canvas ? canvas->scaleFactor() : 1.0f;
    return s / (k > 0 ? k : 1.0f);
}

Camera* Canvas::EventCamera() const {
    return renderMode == CanvasRenderMode::ScreenSpaceCamera ? worldCamera.get() : nullptr;
}

bool Canvas::isRootCanvas() const {
    for (GameObject* g = gameObject().Parent(); g; g = g->Parent())
        if (g->GetComponent<Canvas>()) return false;
    return true;
}

void Canvas::Refresh() {
    auto* rt = gameObject().GetComponent<RectTransform>();
    if (isRootCanvas()) {
        Vector2 s = Camera::ScreenSize();
        float k = scaleFactor();
        Vector2 pivot = rt ? rt->pivot : Vector2(0.5f);
        Transform& t = transform();
        t.SetPosition({s.x * pivot.x, s.y * pivot.y, 0});
        t.SetRotation(math::Identity());
        // Dividing by the parent's scale cancels it: with k = 1.5 under a parent scaled by 2, the
        // local scale is 0.75. An axis where the parent's scale is 0 takes k itself.
        Vector3 ps = t.parent() ? t.parent()->lossyScale() : Vector3(1);
        // Uniform, so 3D models placed in the canvas (the hangar's aircraft) keep their proportions.
        t.SetLocalScale({ps.x != 0 ? k / ps.x : k, ps.y != 0 ? k / ps.y : k, ps.z != 0 ? k / ps.z : k});
        m_LastScreen = s;
    }
    if (rt) rt->Refresh();
}

void Canvas::UpdateCanvas() {
    if (isRootCanvas() && Camera::ScreenSize() != m_LastScreen) Refresh();
    auto* rt = gameObject().GetComponent<RectTransform>();
    if (!rt) return;
    // The canvas's own rectangle is the screen in canvas units; everything hangs from it.
    const Vector2 units = ScreenSizeInCanvasUnits(this);
    const bool placeAll = units != m_PlacedUnits;
    m_PlacedUnits = units;
    LayoutPass::Run(*this, *rt, placeAll);
}

std::vector<Canvas*> Canvas::RootCanvases(const Scene& scene) {
    std::vector<Canvas*> roots;
    RootCanvases(scene, roots);
    return roots;
}

void Canvas::RootCanvases(const Scene& scene, std::vector<Canvas*>& out) {
    // Canvases with equal sortingOrder keep the order in which FindAll gave them.
    scene.FindAll<Canvas>(out, [](const Canvas& c) { return c.enabled() && c.isRootCanvas(); });
    // Asked every frame and nearly always in order already; the stable sort would take a buffer each time.
    auto before = [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; };
    if (!std::is_sorted(out.begin(), out.end(), before)) std::stable_sort(out.begin(), out.end(), before);
}

namespace {
// Lists an object's graphics before those of its children, depth first. An inactive object cuts
// off its whole subtree, while a disabled graphic is left out alone and its children are still
// visited.
void Collect(const GameObject& g, std::vector<Graphic*>& out) {
    if (!g.activeSelf()) return;
    for (auto& c : g.Components())
        if (auto* graphic = TypeCast<Graphic>(c.get()); graphic && graphic->enabled()) out.push_back(graphic);
    for (size_t i = 0; i < g.transform().childCount(); ++i) Collect(g.transform().GetChild(i).gameObject(), out);
}
} // namespace

void Canvas::CollectGraphics(std::vector<Graphic*>& out) const {
    // Collect looks only at each object's own flag from here down, so an inactive ancestor has to
    // be caught here.
    if (!gameObject().activeInHierarchy()) return;
    Collect(gameObject(), out);
}

void Canvas::Reflect(Reflector& r) {
    r.Field("referenceResolution", referenceResolution);
    r.Field("matchWidthOrHeight", matchWidthOrHeight);
    r.Field("renderMode", renderMode);
    r.Field("worldCamera", worldCamera);
    r.Field("sortingOrder", sortingOrder);
}

} // namespace engine
