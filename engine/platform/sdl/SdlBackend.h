#pragma once
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/platform/Backend.h"
#include "engine/platform/sdl/SdlInput.h"

namespace engine {

namespace gl {
class GlRenderer;
}

// The game in a window: an OpenGL ES 3.0 context (desktop GL 3.3 core when ES is not offered),
// SDL's events turned into input, focus and pause, frames paced to the engine's target rate, and
// the scene drawn by the GL renderer. Works under X11 and with SDL's offscreen driver (no display).
class SdlBackend : public Backend {
public:
    // Opens the window; throws std::runtime_error when no window or context can be had.
    explicit SdlBackend(WindowSettings settings = {});
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;

    bool PumpEvents(Engine& engine) override;
    void Present(Engine& engine) override;
    float NextFrameDelta(Engine& engine) override;
    // Draws the scene as it stands (the last frame, when called right after it) and writes it.
    bool SaveScreenshot(const std::string& path) override;
    bool IsHeadless() const override { return false; }
    // Made-up input becomes SDL events in SDL's queue.
    bool QueuesMadeInput() const override { return true; }
    void QueueMadeInput(const MadeInput& made) override;

    // One SDL event, as PumpEvents handles it.
    void HandleEvent(Engine& engine, const SDL_Event& event);
    // Draws the scene as it stands and reads it back: RGBA, top row first, drawable size.
    std::vector<uint8_t> Capture(Engine& engine);

    Vector2 DrawableSize() const;
    gl::GlRenderer& renderer() { return *m_Renderer; }
    // "OpenGL ES 3.2 Mesa ..." and the like.
    const std::string& ContextDescription() const { return m_ContextDescription; }
    bool QuitRequested() const { return m_Quit; }
    bool Suspended() const { return m_Suspended; }

    // The per-user folder for saves: SDL's preference path, unless a relative or empty
    // XDG_DATA_HOME would send it somewhere odd; then the engine's own rule.
    static std::string UserDataDirectory(const std::string& org, const std::string& app);

private:
    bool CreateWindowAndContext(bool es);
    void UpdateSizes(Engine& engine);
    double Seconds() const;

    WindowSettings m_Settings;
    SDL_Window* m_Window = nullptr;
    SDL_GLContext m_Context = nullptr;
    std::unique_ptr<gl::GlRenderer> m_Renderer;
    SdlInput m_Input;
    std::string m_ContextDescription;
    Engine* m_Engine = nullptr; // the engine last presented, for screenshots
    bool m_Quit = false;
    bool m_Suspended = false;
    bool m_ControllersInit = false;
    uint64_t m_LastFrameCounter = 0;
    double m_LastPresent = 0;
};

} // namespace engine
