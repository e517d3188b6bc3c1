#pragma once
#include <string>

namespace engine {
class Canvas;
}

namespace skyace {

// The screen stack, as the rest of the game sees it. A view name is the resource path of a screen
// template and the class name of the screen component at its root.
class IViewManager {
public:
    virtual ~IViewManager() = default;
    // Replaces the current view by a new one on top of the stack.
    virtual void Push(const std::string& view) = 0;
    // Opens a modal with an integer (the result screens' kills, the missile selection's slot).
    virtual void Modal(const std::string& view, int data) = 0;
    // Closes the open modals, or goes back one view.
    virtual void Pop() = 0;
    // The canvas every screen is drawn on.
    virtual engine::Canvas* CurrentCanvas() const = 0;
};

} // namespace skyace
