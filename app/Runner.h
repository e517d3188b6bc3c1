#pragma once
#include <csignal>
#include <memory>

#include "app/Options.h"

namespace engine {
class Backend;
class Engine;
} // namespace engine

namespace app {

// The window (with vibration through SDL) unless the options ask for a headless run; none, with
// the reason logged, when no window can be opened.
std::unique_ptr<engine::Backend> CreateBackend(const Options& options, engine::Engine& engine);

// Loads the game (straight into a level when asked), runs it until it ends, and takes the
// screenshot or prints the frame benchmark. Returns the process's exit code; the caller shuts the
// engine down.
int RunGame(engine::Engine& engine, engine::Backend& backend, const Options& options,
            const volatile std::sig_atomic_t* stop);

} // namespace app
