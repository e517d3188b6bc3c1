#pragma once
#include <csignal>
#include <functional>
#include <optional>

namespace engine {

class Backend;
class Engine;

struct LoopSettings {
    std::optional<double> runFor;          // seconds of game time, then stop
    int maxFrames = 0;                     // 0: no limit
    const volatile std::sig_atomic_t* stop = nullptr; // set by a signal handler to stop
    // After each presented frame, with its game time step.
    std::function<void(float)> onFrame;
};

struct LoopResult {
    int frames = 0;
    double gameTime = 0;
    bool quit = false; // the player (or the system) closed the game
};

// The main loop: events, one engine step, the frame presented; until the backend reports a quit,
// the stop flag is raised or the time or frame budget is spent. It does not shut the engine down.
LoopResult RunMainLoop(Engine& engine, Backend& backend, const LoopSettings& settings);

} // namespace engine
