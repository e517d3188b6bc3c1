#include "engine/ui/LayoutPass.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ReferenceFrame.h"

namespace engine {

namespace {
// On one object a rebuild sizes a reference frame first, then fits the object's size, then lays
// out its children.
int Rank(const Component& c) {
    if (TypeCast<const ReferenceFrame>(&c)) return 0;
    if (TypeCast<const ContentSizeFitter>(&c)) return 1;
    return 2;
}

// The order of a rebuild: outermost first, and on one object by rank, then as the object lists them.
bool Before(const Scene& scene, const Component& a, const Component& b) {
    if (&a.gameObject() == &b.gameObject()) {
        const int ra = Rank(a), rb = Rank(b);
        if (ra != rb) return ra < rb;
    }
    return scene.Precedes(a, b);
}

// What a controller may write of a rectangle, to see afterwards whether it moved.
struct Driven {
    RectTransform* rect;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;

    explicit Driven(RectTransform& r)
        : rect(&r), anchorMin(r.anchorMin), anchorMax(r.anchorMax), pivot(r.pivot),
          anchoredPosition(r.anchoredPosition), sizeDelta(r.sizeDelta) {}
    bool Moved() const {
        const RectTransform& r = *rect;
        return r.anchorMin != anchorMin || r.anchorMax != anchorMax || r.pivot != pivot ||
               r.anchoredPosition != anchoredPosition || r.sizeDelta != sizeDelta;
    }
};

// The outermost of the rectangles that `rect` hangs from through rectangles only: a placement of
// everything from there down reaches it.
const GameObject& PlacedFrom(const RectTransform& rect) {
    const GameObject* g = &rect.gameObject();
    while (const GameObject* parent = g->Parent()) {
        if (!parent->GetComponent<RectTransform>()) break;
        g = parent;
    }
    return *g;
}

void RunControllers(std::vector<Component*>& here, std::vector<Driven>& driven) {
    for (int axis = 0; axis < 2; ++axis) {
        // Deepest first: a group sums its children after they have summed theirs.
        for (size_t i = here.size(); i-- > 0;)
            if (auto* group = TypeCast<LayoutGroup>(here[i])) group->CalculateLayoutInput(axis);
        // Outermost first: a rectangle gets its size before it lays out its children.
        for (Component* c : here) {
            if (auto* frame = TypeCast<ReferenceFrame>(c))
                frame->SetLayout();
            else if (auto* fitter = TypeCast<ContentSizeFitter>(c))
                fitter->SetLayout(axis);
            else if (auto* group = TypeCast<LayoutGroup>(c))
                group->SetLayout(axis);
        }
    }
    for (const Driven& d : driven)
        if (d.Moved()) d.rect->Refresh();
}
} // namespace

std::vector<Component*>& LayoutPass::Controllers() {
    static std::vector<Component*> controllers;
    return controllers;
}

std::vector<RectTransform*>& LayoutPass::Displaced() {
    static std::vector<RectTransform*> displaced;
    return displaced;
}

void LayoutPass::Register(Component& controller) {
    auto& all = Controllers();
    if (std::find(all.begin(), all.end(), &controller) == all.end()) all.push_back(&controller);
}

void LayoutPass::Unregister(Component& controller) {
    std::erase(Controllers(), &controller);
}

void LayoutPass::NoteDisplaced(RectTransform& rect) {
    Displaced().push_back(&rect);
}

void LayoutPass::ForgetDisplaced(RectTransform& rect) {
    std::erase(Displaced(), &rect);
}

void LayoutPass::Run(Canvas& canvas, RectTransform& root, bool placeAll) {
    // Kept from pass to pass, so a steady UI allocates nothing.
    static std::vector<Component*> here;
    static std::vector<Driven> driven;
    here.clear();
    const Transform& top = canvas.transform();
    for (Component* c : Controllers())
        if (c->transform().IsChildOf(top)) here.push_back(c);
    if (!here.empty()) {
        // Few, and mostly in order already.
        const Scene& scene = *canvas.gameObject().scene();
        for (size_t i = 1; i < here.size(); ++i)
            for (size_t j = i; j > 0 && Before(scene, *here[j], *here[j - 1]); --j)
                std::swap(here[j], here[j - 1]);
        driven.clear();
        for (Component* c : here) {
            if (TypeCast<LayoutGroup>(c)) {
                const Transform& t = c->transform();
                for (size_t i = 0; i < t.childCount(); ++i)
                    if (auto* child = t.GetChild(i).gameObject().GetComponent<RectTransform>())
                        driven.emplace_back(*child);
            } else if (auto* rect = c->GetComponent<RectTransform>())
                driven.emplace_back(*rect);
        }
        RunControllers(here, driven);
    }
    if (placeAll) root.Refresh();
    // Those below this canvas are placed now; those below another root canvas wait for its pass;
    // the rest no pass places.
    auto& displaced = Displaced();
    const size_t n = displaced.size();
    size_t kept = 0;
    for (size_t i = 0; i < n; ++i) {
        RectTransform* r = displaced[i];
        if (!r->m_Placement.displaced) continue;
        const GameObject& top = PlacedFrom(*r);
        if (&top == &root.gameObject())
            r->Refresh();
        else if (auto* other = top.GetComponent<Canvas>(); other && other->isRootCanvas())
            displaced[kept++] = r;
    }
    displaced.erase(displaced.begin() + static_cast<std::ptrdiff_t>(kept),
                    displaced.begin() + static_cast<std::ptrdiff_t>(n));
}

} // namespace engine
