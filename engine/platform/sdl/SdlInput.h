#pragma once
#include <SDL.h>

#include <array>
#include <vector>

#include "engine/input/Input.h"

namespace engine {

// Turns SDL's keyboard, mouse and touch events into the engine's keys and pointers. Pointers come
// from one source at a time: SDL's touch events made from the mouse and mouse events made from
// touches are dropped, and while one source is pressed the other is ignored. Positions are in
// drawable pixels with the origin at the bottom-left. Game controllers are opened as SDL announces
// them (at start and when plugged in) and closed when pulled out; all of them feed the one pad.
class SdlInput {
public:
    ~SdlInput();
    // The window's size in SDL's coordinates and in drawable pixels (they differ on high-DPI screens).
    void SetWindowSize(Vector2 windowSize, Vector2 drawableSize);
    // Feeds one event; false when it was not an input event.
    bool Handle(const SDL_Event& event, Input& input);
    static Key KeyFor(SDL_Scancode code);
    // The engine's pad button for a controller button; Count for one the game does not use.
    static PadButton PadButtonFor(SDL_GameControllerButton button);
    int OpenControllers() const { return static_cast<int>(m_Controllers.size()); }
    // Before the controller subsystem goes.
    void CloseControllers();

private:
    enum class Source { None, Mouse, Touch };
    int FingerSlot(SDL_FingerID finger, bool claim);
    void HandleController(const SDL_Event& event, Input& input);
    void HandleTrigger(PadButton trigger, float pull, Input& input);

    Vector2 m_Window{1, 1}, m_Drawable{1, 1};
    Source m_Active = Source::None;
    static constexpr int MaxFingers = 10;
    std::array<SDL_FingerID, MaxFingers> m_Fingers{};
    std::array<bool, MaxFingers> m_FingerUsed{};
    std::vector<SDL_GameController*> m_Controllers;
    Vector2 m_Stick{0, 0};
};

} // namespace engine
