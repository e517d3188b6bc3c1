#pragma once
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/ui/RectTransform.h"

namespace engine {
class Engine;
class GameObject;
} // namespace engine

namespace app::script {

// What a player sees of the running game: the screen in front, the UI elements on it and where,
// and the text of labels. Positions are window pixels, origin at the bottom-left.
class ScreenReader {
public:
    explicit ScreenReader(engine::Engine& engine) : m_Engine(engine) {}
    static constexpr const char* TextPrefix = "text=";

    struct Element {
        engine::GameObject* object = nullptr;
        std::string path; // names from the scene's root, "/"-separated
        engine::RectTransform::Rect rect;
        engine::Vector2 Centre() const { return rect.center(); }
    };

    // The screen in front: "Ad" while an advert plays, "Consent" while the first-start consent
    // window asks, "PauseView" while a battle is paused, else the open modal's or the top view's
    // name ("StartView", "MainView", "CompleteView"...).
    std::string CurrentScreen() const;

    // Elements shown on the screen (active, with a size, not faded out, at least partly inside the
    // window and its scroll view) whose name, or the end of whose path, is `name`; "Name*" takes
    // any name that starts so, "text=COLLECT" the labels that show that text. "Name[2]" keeps the
    // second of them in scene order.
    std::vector<Element> Visible(const std::string& name) const;
    // Whether a tap at the element's centre reaches it: nothing else is drawn over it there, and
    // its control (when it has one) takes input.
    bool Reachable(const Element& e) const;
    // The label's text: the element's own label, or the first shown label below it.
    static bool LabelText(const Element& e, std::string& text);

    // A point in the game's canvas units (origin bottom-left) in window pixels.
    engine::Vector2 CanvasToPixels(engine::Vector2 canvasPoint) const;
    float CanvasScale() const;

    // Every element shown on the screen, with its label's text, one per line (for `dump`).
    std::string Describe() const;
    // Names of the elements shown that a tap could reach, for messages.
    std::string ReachableNames(size_t max = 40) const;

private:
    void Collect(engine::GameObject& g, const std::string& parentPath, std::vector<Element>& out) const;
    std::vector<Element> AllVisible() const;
    engine::RectTransform::Rect Window() const;

    engine::Engine& m_Engine;
};

} // namespace app::script
