/*
 * Owns the window, GL context and renderer, and runs them in step with the main loop. Each frame
 * PumpEvents refreshes the sizes and passes SDL's events through HandleEvent, NextFrameDelta
 * measures the time since its last call, and Present draws, swaps and waits for the target rate.
 * While m_Suspended is set, nothing is presented and the time step is zero. Made-up input joins
 * SDL's own queue, so it takes the same path as real events.
 */
#include "engine/platform/sdl/SdlBackend.h"

#include <cstdlib>
#include <stdexcept>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/sdl/SdlHaptics.h"
#include "engine/platform/sdl/SdlImage.h"
#include "engine/render/Camera.h"
#include "engine/render/gl/GlFunctions.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/ui/sdl/TtfFonts.h"

namespace engine {

namespace {
// The touch device of made-up touches: any id but the one SDL gives touches it makes from the mouse.
constexpr SDL_TouchID MadeTouchDevice = 7;

// Inverts KeyFor by taking the lowest scancode that maps to the key. Where two do, as with Return
// and the keypad's Enter, the main key comes first.
SDL_Scancode ScancodeFor(Key key) {
    for (int code = 0; code < SDL_NUM_SCANCODES; ++code)
        if (SdlInput::KeyFor(static_cast<SDL_Scancode>(code)) == key) return static_cast<SDL_Scancode>(code);
    return SDL_SCANCODE_UNKNOWN;
}
} // namespace

SdlBackend::SdlBackend(WindowSettings settings) : m_Settings(std::move(settings)) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw std::runtime_error(std::string("no video: ") + SDL_GetError());
    // One pointer source: SDL must not turn touches into clicks or clicks into touches for us.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // OpenGL ES is tried first; a failed attempt takes down its own window, so the second starts
    // afresh. The reason is copied before SDL_QuitSubSystem can disturb the error text.
    if (!CreateWindowAndContext(true) && !CreateWindowAndContext(false)) {
        std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw std::runtime_error("no OpenGL ES 3.0 or OpenGL 3.3 context: " + why);
    }
    // A constructor that throws never gets its destructor run, so the context, window and
    // subsystems are taken down by hand.
    try {
        m_Renderer = std::make_unique<gl::GlRenderer>();
    } catch (...) {
        SDL_GL_DeleteContext(m_Context);
        SDL_DestroyWindow(m_Window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw;
    }
    // Controllers already plugged in are announced as added by the first event pump, like new ones.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) m_ControllersInit = true;
    else Log::Info(std::string("no game controllers: ") + SDL_GetError());
    if (!m_Settings.vsync) SDL_GL_SetSwapInterval(0);
    else if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1); // adaptive when offered
    Log::Info("video: " + std::string(SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "?") + ", " +
              m_ContextDescription);
    // Text and sprite files are drawn for real once there is a window (headless runs keep the
    // fixed fallback metrics); the process keeps them after the window closes.
    static bool uiInstalled = false;
    if (!uiInstalled) {
        uiInstalled = true;
        InstallTtfFonts();
        InstallImageLoader();
    }
    // Both clocks start after the setup above, so its time does not land in the first frame's
    // step.
    m_LastFrameCounter = SDL_GetPerformanceCounter();
    m_LastPresent = Seconds();
}

SdlBackend::~SdlBackend() {
    // As a member, m_Input is destroyed only after this body, when the controller subsystem is
    // already shut down. Its controllers are closed here instead, and the emptied list leaves its
    // destructor nothing to close.
    m_Input.CloseControllers();
    if (m_ControllersInit) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    m_Renderer.reset(); // its GL objects go while the context is still current
    if (m_Context) SDL_GL_DeleteContext(m_Context);
    if (m_Window) SDL_DestroyWindow(m_Window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// Makes a window and context of one kind. On failure both handles are null again, so the other
// kind can be tried. The attributes must be set before SDL_CreateWindow, which uses them.
bool SdlBackend::CreateWindowAndContext(bool es) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (m_Settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    m_Window = SDL_CreateWindow(m_Settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                m_Settings.width, m_Settings.height, flags);
    if (!m_Window) return false;
    m_Context = SDL_GL_CreateContext(m_Window);
    std::string missing;
    if (m_Context && SDL_GL_MakeCurrent(m_Window, m_Context) == 0 &&
        gl::LoadFunctions(&SDL_GL_GetProcAddress, &missing)) {
        gl::SetContextKind(es ? gl::ContextKind::Es3 : gl::ContextKind::Core33);
        const char* version = reinterpret_cast<const char*>(gl::glGetString(GL_VERSION));
        const char* renderer = reinterpret_cast<const char*>(gl::glGetString(GL_RENDERER));
        m_ContextDescription = std::string(version ? version : "?") + " (" + (renderer ? renderer : "?") + ")";
        return true;
    }
    // Function names the loader could not find replace SDL's error text, because the constructor
    // reports SDL_GetError. When context creation itself failed, `missing` is empty and SDL's own
    // reason stays.
    if (!missing.empty()) SDL_SetError("missing GL functions: %s", missing.c_str());
    if (m_Context) SDL_GL_DeleteContext(m_Context);
    SDL_DestroyWindow(m_Window);
    m_Context = nullptr;
    m_Window = nullptr;
    return false;
}

double SdlBackend::Seconds() const {
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

Vector2 SdlBackend::DrawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(m_Window, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

// The two sizes differ on high-DPI screens: an 800 by 600 window may have 1600 by 1200 pixels. The
// input needs both because SDL reports the mouse in window units, while the camera works in
// pixels.
void SdlBackend::UpdateSizes(Engine& engine) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(m_Window, &ww, &wh);
    Vector2 drawable = DrawableSize();
    m_Input.SetWindowSize({static_cast<float>(ww), static_cast<float>(wh)}, drawable);
    Camera::ScreenSize() = drawable;
    engine.input().screenSize = drawable;
}

void SdlBackend::HandleEvent(Engine& engine, const SDL_Event& e) {
    // Haptics must see the event first: m_Input.Handle takes controller arrivals and removals and
    // returns true, which ends this method.
    if (auto* haptics = dynamic_cast<SdlHaptics*>(&engine.haptics())) haptics->HandleEvent(e);
    if (m_Input.Handle(e, engine.input())) return;
    switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING: m_Quit = true; break;
    case SDL_APP_WILLENTERBACKGROUND:
        // As on phones: focus goes first (the storages save), then the pause.
        m_Suspended = true;
        engine.input().ReleaseAll();
        engine.SetFocus(false);
        engine.SetPause(true);
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        if (!m_Suspended) break;
        m_Suspended = false;
        engine.SetPause(false);
        engine.SetFocus(true);
        m_LastFrameCounter = SDL_GetPerformanceCounter(); // the time away is not game time
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            engine.input().ReleaseAll(); // their key-up events go to whoever has the focus now
            engine.SetFocus(false);
        }
        else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) engine.SetFocus(true);
        else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateSizes(engine);
        break;
    default: break;
    }
}

bool SdlBackend::PumpEvents(Engine& engine) {
    engine.input().BeginFrame();
    UpdateSizes(engine);
    SDL_Event e;
    // In the background this waits up to 100 ms for an event, so the loop does not spin while
    // nothing is drawn. The loop below then drains the rest of the queue.
    if (m_Suspended && !m_Quit && SDL_WaitEventTimeout(&e, 100)) HandleEvent(engine, e);
    while (SDL_PollEvent(&e)) HandleEvent(engine, e);
    return !m_Quit;
}

float SdlBackend::NextFrameDelta(Engine& engine) {
    uint64_t now = SDL_GetPerformanceCounter();
    double dt = static_cast<double>(now - m_LastFrameCounter) / static_cast<double>(SDL_GetPerformanceFrequency());
    // Moved on even while suspended, so time spent in the background is not added to a later step.
    m_LastFrameCounter = now;
    if (m_Suspended) return 0.0f;
    (void)engine;
    return static_cast<float>(dt);
}

void SdlBackend::Present(Engine& engine) {
    m_Engine = &engine;
    if (m_Suspended) return;
    Vector2 size = DrawableSize();
    m_Renderer->Render(engine, static_cast<int>(size.x), static_cast<int>(size.y));
    SDL_GL_SwapWindow(m_Window);
    if (!m_Settings.vsync) return;
    // Pace to the target rate where vsync does not (offscreen, or a target below the display's).
    int rate = engine.targetFrameRate > 0 ? engine.targetFrameRate : 60;
    double period = 1.0 / rate;
    double target = m_LastPresent + period;
    double now = Seconds();
    // Within a millisecond of the target there is no wait, as SDL_Delay counts whole milliseconds.
    // With the last present at 10.000 s and a rate of 60 the target is 10.0167; at 10.010 the 6.67
    // ms left are cut to 6.
    if (now < target - 0.001) {
        SDL_Delay(static_cast<Uint32>((target - now) * 1000.0));
        now = Seconds();
    }
    // A frame less than one period late is booked at its target, so the next may catch up:
    // finished at 10.020, it counts as 10.0167 and the next is due at 10.0333. A frame later than
    // that, say at 10.050, restarts the schedule from now, so no burst of hurried frames follows.
    m_LastPresent = now - target < period ? std::max(target, m_LastPresent) : now;
}

std::vector<uint8_t> SdlBackend::Capture(Engine& engine) {
    Vector2 size = DrawableSize();
    int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    // Drawn afresh because a buffer swap leaves the back buffer undefined. Nothing is swapped
    // here.
    m_Renderer->Render(engine, w, h);
    return m_Renderer->ReadPixels(w, h);
}

bool SdlBackend::SaveScreenshot(const std::string& path) {
    if (!m_Engine) return false;
    Vector2 size = DrawableSize();
    std::vector<uint8_t> pixels = Capture(*m_Engine);
    std::string error;
    if (!SavePng(path, static_cast<int>(size.x), static_cast<int>(size.y), pixels, &error)) {
        Log::Error("screenshot " + path + ": " + error);
        return false;
    }
    Log::Info("screenshot " + path);
    return true;
}

void SdlBackend::QueueMadeInput(const MadeInput& m) {
    SDL_Event e{};
    switch (m.kind) {
    case MadeInput::Kind::Touch: {
        Vector2 size = glm::max(DrawableSize(), Vector2(1));
        e.type = m.phase == PointerPhase::Down ? SDL_FINGERDOWN
                 : m.phase == PointerPhase::Up ? SDL_FINGERUP
                                               : SDL_FINGERMOTION;
        e.tfinger.timestamp = SDL_GetTicks();
        e.tfinger.touchId = MadeTouchDevice;
        e.tfinger.fingerId = m.finger;
        // Touches are normalised to the window, top-left first.
        e.tfinger.x = m.pixels.x / size.x;
        // Made-up positions count y from the bottom, SDL from the top. In a drawable 600 pixels
        // high y = 150 becomes 0.75, which SdlInput turns back into 150.
        e.tfinger.y = 1.0f - m.pixels.y / size.y;
        e.tfinger.pressure = m.phase == PointerPhase::Up ? 0.0f : 1.0f;
        break;
    }
    case MadeInput::Kind::Key:
        e.type = m.down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.timestamp = SDL_GetTicks();
        e.key.state = m.down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = ScancodeFor(m.key);
        e.key.keysym.sym = SDL_GetKeyFromScancode(e.key.keysym.scancode);
        break;
    case MadeInput::Kind::Quit:
        e.type = SDL_QUIT;
        e.quit.timestamp = SDL_GetTicks();
        break;
    }
    // SDL copies the event, so the local may go; the next PumpEvents handles it.
    SDL_PushEvent(&e);
}

std::string SdlBackend::UserDataDirectory(const std::string& org, const std::string& app) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] != '/') return files::DefaultDataDirectory(org, app);
    char* path = SDL_GetPrefPath(org.c_str(), app.c_str());
    if (!path) return files::DefaultDataDirectory(org, app);
    std::string out = path;
    SDL_free(path);
    return out;
}

} // namespace engine
