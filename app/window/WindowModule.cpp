/*
 * Hands the program an SDL implementation of the window kit through one C entry point. The host
 * asks the kit for a data directory, an audio backend and a window, and can then run the frame
 * bench on that window. Opening a window also changes the engine passed in, by giving it SDL
 * haptics.
 */
#include <string>

#include "app/WindowKit.h"
#include "app/window/FrameBench.h"
#include "engine/Engine.h"
#include "engine/audio/sdl/SdlAudio.h"
#include "engine/platform/sdl/SdlBackend.h"
#include "engine/platform/sdl/SdlHaptics.h"

namespace app {
namespace {

class SdlWindowKit final : public WindowKit {
public:
    std::string UserDataDirectory(const std::string& org, const std::string& app) override {
        return engine::SdlBackend::UserDataDirectory(org, app);
    }

    std::unique_ptr<engine::Audio> CreateAudio() override { return engine::CreateSdlAudio(); }

    std::unique_ptr<engine::Backend> OpenWindow(const engine::WindowSettings& settings,
                                                engine::Engine& engine) override {
        // Made before the haptics are installed: if the constructor throws, the engine keeps the
        // haptics it had.
        auto window = std::make_unique<engine::SdlBackend>(settings);
        engine.SetHaptics(std::make_unique<engine::SdlHaptics>());
        return window;
    }

    std::string RunFrameBench(engine::Engine& engine, engine::Backend& backend, int frames) override {
        // Any backend other than the SDL one ends the call before a frame is run.
        auto* window = dynamic_cast<engine::SdlBackend*>(&backend);
        if (!window) return "";
        FrameBenchResult r = app::RunFrameBench(engine, *window, frames);
        engine::Vector2 size = window->DrawableSize();
        return "bench " + std::to_string(static_cast<int>(size.x)) + "x" + std::to_string(static_cast<int>(size.y)) +
               " " + window->ContextDescription() + "\n" + r.Describe();
    }
};

} // namespace
} // namespace app

extern "C" app::WindowKit* skyace_window_kit() {
    // Built on the first call and kept until the program ends; the caller gets a borrowed pointer
    // and must not delete it.
    static app::SdlWindowKit kit;
    return &kit;
}
