#pragma once
#include <array>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

enum class Key {
    Unknown, Space, LeftAlt, RightAlt, Escape, Return, Backspace, Tab,
    Left, Right, Up, Down, W, A, S, D, M, P, F12,
    Count
};

enum class PointerPhase { Down, Move, Up };

// One pointer report in window pixels, origin at the bottom-left (like the UI's screen space).
struct PointerEvent {
    PointerPhase phase;
    int id;          // 0 for the mouse, 1 + the finger's slot for touches
    Vector2 position;
};

// Keys and pointers of the current frame. Backends feed it; the game reads it.
class Input {
public:
    bool GetKey(Key k) const { return m_Down[Index(k)]; }
    bool GetKeyDown(Key k) const { return m_Pressed[Index(k)]; }
    bool GetKeyUp(Key k) const { return m_Released[Index(k)]; }

    // The stick the arrow keys and WASD make on a desktop: right is +x, up is +y, a diagonal has
    // length 1; (0, 0) with no key held or with opposite keys cancelling.
    Vector2 KeyStick() const;
    // A stick key went down or up this frame.
    bool KeyStickChanged() const;

    // Called by the backend before it feeds the frame's events.
    void BeginFrame();
    void SetKey(Key k, bool down);
    // Lets go of every held key (the window lost focus: their releases will not arrive).
    void ReleaseAll();
    void AddPointer(PointerEvent e) { m_Pointers.push_back(e); }

    // The frame's pointer reports, in order; the UI consumes them.
    const std::vector<PointerEvent>& Pointers() const { return m_Pointers; }
    Vector2 screenSize{1080, 1920};

private:
    static size_t Index(Key k) { return static_cast<size_t>(k); }
    static constexpr size_t N = static_cast<size_t>(Key::Count);
    std::array<bool, N> m_Down{}, m_Pressed{}, m_Released{};
    std::vector<PointerEvent> m_Pointers;
};

} // namespace engine
