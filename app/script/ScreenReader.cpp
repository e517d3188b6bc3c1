/*
 * Turns the live scene into a flat list of the UI elements that show, and answers from it which of
 * them fit a name, whether a tap would land on one, and how the screen reads as text. AllVisible
 * starts Collect at the scene's roots, and the lookups and listings filter its result. The list is
 * built anew on each call and holds plain pointers into the scene, so an Element is good only
 * while its object lives. Rectangles stay in window pixels; CanvasScale links them to canvas
 * units.
 */
#include "app/script/ScreenReader.h"

#include <algorithm>
#include <cstdio>

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/StaticInstances.h"
#include "game/gameplay/ux/PauseControl.h"
#include "game/services/ISProvider.h"
#include "game/ui/components/ViewManager.h"

namespace app::script {

namespace {
// Below this a faded element counts as gone (a screen fading out, one not yet faded in).
constexpr float ShownAlpha = 0.05f;

// The path ends with `name` at a '/'; a name ending in '*' takes any rest of the last part's name.
bool EndsWithPath(const std::string& path, const std::string& name) {
    // The star is matched against the last part and the rest by recursion: for
    // "Root/Panel/Collect" and "Panel/Col*", "Collect" starts with "Col", then "Root/Panel" must
    // end with "Panel". A lone "*" fits any path.
    if (!name.empty() && name.back() == '*') {
        std::string stem = name.substr(0, name.size() - 1);
        size_t slash = path.rfind('/');
        std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
        std::string head = slash == std::string::npos ? "" : path.substr(0, slash);
        size_t cut = stem.rfind('/');
        std::string stemLast = cut == std::string::npos ? stem : stem.substr(cut + 1);
        if (last.compare(0, stemLast.size(), stemLast) != 0) return false;
        return cut == std::string::npos || EndsWithPath(head, stem.substr(0, cut));
    }
    if (path.size() < name.size()) return false;
    if (path.compare(path.size() - name.size(), name.size(), name) != 0) return false;
    // The match must begin at a whole name, so "Collect" fits "Panel/Collect" but not
    // "Panel/PreCollect".
    return path.size() == name.size() || path[path.size() - name.size() - 1] == '/';
}

// "Item[2]" is ("Item", 2); a plain name is (name, 0).
std::pair<std::string, int> SplitIndex(const std::string& name) {
    // The shortest indexed name, "A[1]", has four characters. Brackets that hold anything but
    // digits, or that have no name before them, stay part of the name.
    if (name.size() > 3 && name.back() == ']') {
        size_t open = name.rfind('[');
        if (open != std::string::npos && open > 0) {
            std::string digits = name.substr(open + 1, name.size() - open - 2);
            if (!digits.empty() &&
                std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
                return {name.substr(0, open), std::stoi(digits)};
        }
    }
    return {name, 0};
}

// An object counts as within itself; callers that want strict descendants must exclude it
// themselves.
bool IsWithin(const engine::GameObject* g, const engine::GameObject* ancestor) {
    for (; g; g = g->Parent())
        if (g == ancestor) return true;
    return false;
}
} // namespace

// Tested from the front backwards, so the first hit wins: an advert over a paused battle reads
// "Ad", not "PauseView". Without a ViewManager in the scene the name is empty.
std::string ScreenReader::CurrentScreen() const {
    if (m_Engine.ads().IsShowingAd()) return "Ad";
    auto* ads = skyace::StaticInstances::GetInstance<skyace::ISProvider>();
    if (ads && ads->m_GdprWindow && ads->m_GdprWindow->activeInHierarchy()) return "Consent";
    if (auto* pause = m_Engine.scene().FindObjectOfType<skyace::PauseControl>(); pause && pause->IsPaused())
        return "PauseView";
    if (auto* manager = m_Engine.scene().FindObjectOfType<skyace::ViewManager>()) return manager->TopScreen();
    return "";
}

engine::RectTransform::Rect ScreenReader::Window() const {
    engine::Vector2 s = engine::Camera::ScreenSize();
    return {0, 0, s.x, s.y};
}

// Visits an object before its children and siblings in order, which gives the scene order that
// "Name[2]" counts in. An inactive object ends its whole branch, but one left out for its size,
// place or alpha does not: its children are still judged on their own.
void ScreenReader::Collect(engine::GameObject& g, const std::string& parentPath,
                           std::vector<Element>& out) const {
    if (!g.activeInHierarchy()) return;
    std::string path = parentPath.empty() ? g.name : parentPath + "/" + g.name;
    if (auto* rect = g.GetComponent<engine::RectTransform>(); rect && rect->RootCanvas()) {
        engine::RectTransform::Rect r = rect->WorldRect();
        engine::RectTransform::Rect clip;
        bool clipped = engine::RectMask::ClipFor(g, clip) && !r.Overlaps(clip); // scrolled out of its view
        // A picture or label switched off shows nothing (a toggle's check mark), nor does a clear one
        // unless it takes touches (the stick's area).
        const auto* graphic = g.GetComponent<engine::Graphic>();
        // An object with no graphic is a plain container and counts as opaque, so the group alpha
        // alone decides. With a group alpha of 0.5, a picture of alpha 0.08 that takes no touches
        // comes to 0.04, under ShownAlpha, and is left out.
        float own = !graphic                 ? 1.0f
                    : !graphic->enabled()    ? 0.0f
                    : graphic->raycastTarget ? 1.0f
                                             : graphic->color.a;
        float alpha = engine::CanvasGroup::GroupAlpha(g) * own;
        if (r.width >= 1 && r.height >= 1 && r.Overlaps(Window()) && !clipped && alpha >= ShownAlpha)
            out.push_back({&g, path, r});
    }
    const engine::Transform& t = g.transform();
    for (size_t i = 0; i < t.childCount(); ++i)
        Collect(t.GetChild(i).gameObject(), path, out);
}

std::vector<ScreenReader::Element> ScreenReader::AllVisible() const {
    // A run that draws nothing leaves the markers and arrows where they were: placed now, as a
    // drawn frame would have them.
    if (!m_Engine.options().drawUi) m_Engine.PrepareDraw();
    std::vector<Element> out;
    for (auto& root : m_Engine.scene().Roots())
        Collect(*root, "", out);
    return out;
}

std::vector<ScreenReader::Element> ScreenReader::Visible(const std::string& name) const {
    // "Item[2]/Price": the Price inside the second Item.
    if (size_t cut = name.find("]/"); cut != std::string::npos) {
        // For "Item[2]/Price" the part up to and including "]" goes back through Visible and
        // yields the second Item, and "Price" is then looked for below it. The part after the
        // slash may carry an index of its own.
        auto [rest, index] = SplitIndex(name.substr(cut + 2));
        std::vector<Element> out;
        for (const Element& head : Visible(name.substr(0, cut + 1)))
            for (Element& e : AllVisible())
                if (e.object != head.object && IsWithin(e.object, head.object) &&
                    EndsWithPath(e.path.substr(head.path.size() + 1), rest))
                    out.push_back(e);
        if (index == 0) return out;
        // Indexes count from 1, and one past the last match gives an empty list rather than an
        // error, the same as a name that is not shown.
        if (index > static_cast<int>(out.size())) return {};
        return {out[static_cast<size_t>(index - 1)]};
    }
    // The index comes off before the prefix is tested, so "text=COLLECT[2]" means the second label
    // that reads COLLECT.
    auto [base, index] = SplitIndex(name);
    std::vector<Element> out;
    const bool byText = base.rfind(TextPrefix, 0) == 0;
    const std::string shows = byText ? base.substr(std::string(TextPrefix).size()) : "";
    for (Element& e : AllVisible()) {
        if (byText) {
            const auto* label = e.object->GetComponent<engine::Text>();
            // The whole text must be equal, and the element returned is the label itself, not the
            // button around it.
            if (label && label->text == shows) out.push_back(e);
        } else if (EndsWithPath(e.path, base)) {
            out.push_back(e);
        }
    }
    if (index == 0) return out;
    if (index > static_cast<int>(out.size())) return {};
    return {out[static_cast<size_t>(index - 1)]};
}

bool ScreenReader::Reachable(const Element& e) const {
    // Asks the event system what lies on top at the centre, so an element whose centre is covered
    // by something unrelated is not reachable even when its edges are free.
    engine::GameObject* hit = engine::EventSystem::RaycastTop(m_Engine.scene(), e.Centre());
    if (!hit) return false;
    // The element itself, something on it (a caption), or the control it is part of.
    if (!IsWithin(hit, e.object) && !IsWithin(e.object, hit)) return false;
    if (!engine::CanvasGroup::AllowsInteraction(*hit)) return false;
    // Walks up from what was hit, not from the element, and the nearest control decides alone;
    // with no control on the way up, the hit is enough.
    for (engine::GameObject* g = hit; g; g = g->Parent())
        if (auto* control = g->GetComponent<engine::Selectable>()) return control->IsInteractable();
    return true;
}

// Leaves `text` untouched when it returns false.
bool ScreenReader::LabelText(const Element& e, std::string& text) {
    const engine::Text* label = e.object->GetComponent<engine::Text>();
    if (!label) label = e.object->GetComponentInChildren<engine::Text>();
    if (!label) return false;
    text = label->text;
    return true;
}

// Tries the current view's canvas, then the first root canvas, and falls back to 1, which makes
// canvas units equal to pixels.
float ScreenReader::CanvasScale() const {
    engine::Canvas* canvas = nullptr;
    if (auto* manager = m_Engine.scene().FindObjectOfType<skyace::ViewManager>())
        canvas = manager->CurrentCanvas();
    if (!canvas) {
        auto roots = engine::Canvas::RootCanvases(m_Engine.scene());
        if (!roots.empty()) canvas = roots.front();
    }
    return canvas ? canvas->scaleFactor() : 1.0f;
}

// Scaling is enough because both systems start at the bottom-left: at a scale of 2, (100, 50)
// becomes (200, 100).
engine::Vector2 ScreenReader::CanvasToPixels(engine::Vector2 p) const {
    return p * CanvasScale();
}

std::string ScreenReader::Describe() const {
    std::string out = "screen " + CurrentScreen() + "\n";
    float k = CanvasScale();
    for (const Element& e : AllVisible()) {
        char where[96];
        // Divided back into canvas units, the ones a script's `press X Y` and `drag X Y` are
        // written in.
        engine::Vector2 c = e.Centre() / k;
        std::snprintf(where, sizeof where, " at %.0f %.0f size %.0f x %.0f", c.x, c.y, e.rect.width / k,
                      e.rect.height / k);
        out += "  " + e.path + where;
        if (const auto* label = e.object->GetComponent<engine::Text>()) out += " \"" + label->text + "\"";
        if (e.object->GetComponent<engine::Selectable>() && Reachable(e)) out += " (tappable)";
        out += "\n";
    }
    return out;
}

std::string ScreenReader::ReachableNames(size_t max) const {
    std::string out;
    size_t n = 0;
    for (const Element& e : AllVisible()) {
        if (!e.object->GetComponent<engine::Selectable>() || !Reachable(e)) continue;
        // The mark is added when one more name turns up after `max` of them: with a limit of 2 and
        // three controls the result is "A, B, ...", while exactly two give no mark.
        if (n++ == max) {
            out += ", ...";
            break;
        }
        out += (out.empty() ? "" : ", ") + e.object->name;
    }
    return out.empty() ? "none" : out;
}

} // namespace app::script
