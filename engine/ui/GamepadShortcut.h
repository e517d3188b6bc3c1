#pragma once
#include <string>

#include "engine/input/Input.h"
#include "engine/scene/Component.h"

namespace engine {

class Reflector;

// Lets a game controller's button press the UI element it sits on: the press is a tap at the
// element's centre through the event system, so it does just what a finger there would do. When
// something covers that point (a modal over the screen) or the element cannot take taps, nothing
// happens.
class GamepadShortcut : public Component {
    SKY_TYPE(GamepadShortcut, Component)
public:
    std::string button = "A"; // a PadButton's name

    // Taps the element now; false when the tap would land on something else or nowhere.
    bool Press();

    void Awake() override;
    void Update() override;
    void Reflect(Reflector& r) override;

    // Pointer id of the taps, apart from the mouse's and the fingers'.
    static constexpr int PointerId = 100;

private:
    PadButton m_Button = PadButton::A;
};

} // namespace engine
