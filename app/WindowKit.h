#pragma once
#include <memory>
#include <string>

namespace engine {
class Audio;
class Backend;
class Engine;
struct WindowSettings;
} // namespace engine

namespace app {

// Everything a run with a window needs from SDL, OpenGL and their libraries. It lives in a module
// of its own beside the binary (skyace_window.so), loaded only when a window is asked for, so a
// headless run never maps SDL, its image, font and sound libraries or what they pull in.
class WindowKit {
public:
    virtual ~WindowKit() = default;
    // The per-user folder for saves (SDL's preference path, with the engine's rule as fallback).
    virtual std::string UserDataDirectory(const std::string& org, const std::string& app) = 0;
    // Sound through SDL_mixer.
    virtual std::unique_ptr<engine::Audio> CreateAudio() = 0;
    // Opens the window and gives the engine vibration through SDL; throws std::runtime_error with
    // the reason when no window can be opened.
    virtual std::unique_ptr<engine::Backend> OpenWindow(const engine::WindowSettings& settings,
                                                        engine::Engine& engine) = 0;
    // Times `frames` whole frames of the scene as it stands in `window` (opened by this kit) and
    // describes them; empty when `window` is no window of this kit.
    virtual std::string RunFrameBench(engine::Engine& engine, engine::Backend& window, int frames) = 0;
};

// The name of the function the module exports; it returns the module's one kit.
inline constexpr const char* WindowKitEntry = "skyace_window_kit";
using WindowKitEntryFunction = WindowKit* (*)();

// The kit of the module beside the running binary, loaded the first time it is asked for; none,
// with the reason in `error`, when the module is missing or cannot be loaded.
WindowKit* LoadWindowKit(std::string& error);

} // namespace app
