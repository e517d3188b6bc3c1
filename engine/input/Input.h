#pragma once
#include <array>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

enum class Key {
    Unknown, Space, LeftAlt, RightAlt, Escape, Return, Backspace, Tab,
    Left, Right, Up, Down, W, A, S, D, M, P, F12,
    Count
};

// A game controller's buttons, as SDL's controller mapping names them (A at the bottom of the four
// face buttons). The triggers count as buttons once pulled past half way.
enum class PadButton {
    A, B, X, Y, Back, Start, LeftShoulder, RightShoulder, LeftTrigger, RightTrigger,
    DpadUp, DpadDown, DpadLeft, DpadRight,
    Count
};

// "A", "Start", "DpadUp"...: the button of that name; Count when none is called so.
PadButton PadButtonNamed(std::string_view name);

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

    // The game controllers, merged into one: any pad's button counts, the stick is the last one moved.
    bool GetPadButton(PadButton b) const { return m_PadDown[PadIndex(b)]; }
    bool GetPadButtonDown(PadButton b) const { return m_PadPressed[PadIndex(b)]; }
    bool GetPadButtonUp(PadButton b) const { return m_PadReleased[PadIndex(b)]; }
    // The left stick with its dead zone: (0, 0) while it rests within PadDeadZone of the centre
    // (worn sticks never quite centre), beyond that growing from 0 to length 1 at full deflection.
    // Right is +x, up is +y, as on the screen.
    Vector2 PadStick() const;
    static constexpr float PadDeadZone = 0.2f;
    int padsConnected = 0;

    // Called by the backend before it feeds the frame's events.
    void BeginFrame();
    void SetKey(Key k, bool down);
    void SetPadButton(PadButton b, bool down);
    // The left stick as the device reports it, each axis -1..1, up positive.
    void SetPadStick(Vector2 raw) { m_PadStick = raw; }
    // A controller went away: its buttons read as let go and its stick as centred.
    void ReleasePad();
    // Lets go of every held key and pad button (the window lost focus: their releases will not arrive).
    void ReleaseAll();
    void AddPointer(PointerEvent e) { m_Pointers.push_back(e); }

    // The frame's pointer reports, in order; the UI consumes them.
    const std::vector<PointerEvent>& Pointers() const { return m_Pointers; }
    Vector2 screenSize{1080, 1920};

private:
    static size_t Index(Key k) { return static_cast<size_t>(k); }
    static size_t PadIndex(PadButton b) { return static_cast<size_t>(b); }
    static constexpr size_t N = static_cast<size_t>(Key::Count);
    static constexpr size_t PadN = static_cast<size_t>(PadButton::Count);
    std::array<bool, N> m_Down{}, m_Pressed{}, m_Released{};
    std::array<bool, PadN> m_PadDown{}, m_PadPressed{}, m_PadReleased{};
    Vector2 m_PadStick{0, 0};
    std::vector<PointerEvent> m_Pointers;
};

} // namespace engine
