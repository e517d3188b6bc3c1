/*
 * Turns raw key and pad changes into held states plus pressed and released marks that last until
 * the next BeginFrame. BeginFrame must therefore run before a frame's changes are fed in, or it
 * wipes them.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <iterator>

namespace engine {

PadButton PadButtonNamed(std::string_view name) {
    static constexpr std::string_view Names[] = {"A", "B", "X", "Y", "Back", "Start", "LeftShoulder", "RightShoulder",
                                                 "LeftTrigger", "RightTrigger", "DpadUp", "DpadDown", "DpadLeft",
                                                 "DpadRight"};
    // Catches a missing name but not a wrong order, which must follow the enum.
    static_assert(std::size(Names) == static_cast<size_t>(PadButton::Count));
    for (size_t i = 0; i < std::size(Names); ++i)
        if (Names[i] == name) return static_cast<PadButton>(i);
    return PadButton::Count;
}

void Input::BeginFrame() {
    m_Pressed.fill(false);
    m_Released.fill(false);
    m_PadPressed.fill(false);
    m_PadReleased.fill(false);
    m_Pointers.clear();
}

void Input::SetKey(Key k, bool down) {
    size_t i = Index(k);
    // A repeated report of the same state leaves no second mark.
    if (m_Down[i] == down) return;
    m_Down[i] = down;
    (down ? m_Pressed : m_Released)[i] = true;
}

void Input::SetPadButton(PadButton b, bool down) {
    size_t i = PadIndex(b);
    if (m_PadDown[i] == down) return;
    m_PadDown[i] = down;
    (down ? m_PadPressed : m_PadReleased)[i] = true;
}

void Input::ReleasePad() {
    for (size_t i = 0; i < PadN; ++i)
        if (m_PadDown[i]) SetPadButton(static_cast<PadButton>(i), false);
    m_PadStick = Vector2(0);
}

void Input::ReleaseAll() {
    for (size_t i = 0; i < N; ++i)
        if (m_Down[i]) SetKey(static_cast<Key>(i), false);
    ReleasePad();
}

Vector2 Input::PadStick() const {
    float m = glm::length(m_PadStick);
    if (m <= PadDeadZone) return Vector2(0);
    // Rescales so the length grows from 0 at the dead zone's edge: with a zone of 0.2, length 0.6
    // gives 0.5.
    float scaled = std::min(1.0f, (m - PadDeadZone) / (1.0f - PadDeadZone));
    return m_PadStick / m * scaled;
}

namespace {
constexpr Key StickKeys[] = {Key::Left, Key::A, Key::Right, Key::D, Key::Up, Key::W, Key::Down, Key::S};
}

Vector2 Input::KeyStick() const {
    auto held = [&](Key a, Key b) { return GetKey(a) || GetKey(b) ? 1.0f : 0.0f; };
    Vector2 v{held(Key::Right, Key::D) - held(Key::Left, Key::A), held(Key::Up, Key::W) - held(Key::Down, Key::S)};
    float len = glm::length(v);
    // Right and Up give about (0.71, 0.71); opposite keys cancel to zero, which must not be
    // divided.
    return len > 0 ? v / len : v;
}

bool Input::KeyStickChanged() const {
    // Also true when the direction stays the same, as when D joins a held Right.
    for (Key k : StickKeys)
        if (GetKeyDown(k) || GetKeyUp(k)) return true;
    return false;
}

} // namespace engine
