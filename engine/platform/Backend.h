#pragma once
#include <string>

namespace engine {

class Engine;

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
};

class HeadlessBackend : public Backend {
public:
    bool PumpEvents(Engine& engine) override;
    float NextFrameDelta(Engine& engine) override;
    bool IsHeadless() const override { return true; }
};

} // namespace engine
