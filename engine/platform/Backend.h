#pragma once
#include <string>

#include "engine/input/Input.h"

namespace engine {

class Engine;

struct WindowSettings {
    int width = 540; // portrait, like the phones the game is made for
    int height = 960;
    bool fullscreen = false;
    // Off for benchmarks: no vsync and no frame pacing, frames as fast as the machine draws them.
    bool vsync = true;
    std::string title = "Skyace";
};

// Input made up outside the device (a script's touches and keys), to be read as the device's own.
struct MadeInput {
    enum class Kind { Touch, Key, Quit } kind = Kind::Touch;
    PointerPhase phase{};
    int finger = 0;          // 1 to 9
    Vector2 pixels{0};       // window pixels, origin at the bottom-left
    Key key{};
    bool down = false;
};

// What drives the engine on a machine: events in, frames out. The headless backend has no window,
// no sound and runs game time as fast as the machine allows; the SDL backend opens a window.
class Backend {
public:
    virtual ~Backend() = default;
    // Feeds this frame's input, focus and pause events to the engine; false once the player quits.
    virtual bool PumpEvents(Engine& engine) = 0;
    // Draws the frame just stepped and presents it.
    virtual void Present(Engine&) {}
    // Game time to step for the next frame, in seconds.
    virtual float NextFrameDelta(Engine& engine) = 0;
    // Writes the last presented frame as a PNG; false when there is nothing to capture.
    virtual bool SaveScreenshot(const std::string& /*path*/) { return false; }
    virtual bool IsHeadless() const = 0;
    // True when made-up input can go into the device's own event queue (QueueMadeInput), to be read
    // with the real events by the next PumpEvents; otherwise whoever makes it feeds the engine's
    // input directly.
    virtual bool QueuesMadeInput() const { return false; }
    virtual void QueueMadeInput(const MadeInput&) {}
};

class HeadlessBackend : public Backend {
public:
    bool PumpEvents(Engine& engine) override;
    float NextFrameDelta(Engine& engine) override;
    bool IsHeadless() const override { return true; }
};

} // namespace engine
