#include "app/script/ScriptedBackend.h"

#include <SDL.h>

#include "engine/Engine.h"
#include "engine/platform/sdl/SdlBackend.h"
#include "engine/platform/sdl/SdlInput.h"

namespace app::script {

namespace {
// The script's touch device: any id but the one SDL gives touches it makes from the mouse.
constexpr SDL_TouchID ScriptTouchDevice = 7;

SDL_Scancode ScancodeFor(engine::Key key) {
    for (int code = 0; code < SDL_NUM_SCANCODES; ++code)
        if (engine::SdlInput::KeyFor(static_cast<SDL_Scancode>(code)) == key)
            return static_cast<SDL_Scancode>(code);
    return SDL_SCANCODE_UNKNOWN;
}
} // namespace

void ScriptedBackend::Touch(engine::PointerPhase phase, int finger, engine::Vector2 pixels) {
    Made m{Made::Kind::Touch};
    m.phase = phase;
    m.finger = finger;
    m.pixels = pixels;
    m_Queue.push_back(m);
}

void ScriptedBackend::SetKey(engine::Key key, bool down) {
    Made m{Made::Kind::Key};
    m.key = key;
    m.down = down;
    m_Queue.push_back(m);
}

void ScriptedBackend::Quit() {
    m_Queue.push_back(Made{Made::Kind::Quit});
}

bool ScriptedBackend::PumpEvents(engine::Engine& engine) {
    std::vector<Made> queue;
    queue.swap(m_Queue);
    if (dynamic_cast<engine::SdlBackend*>(&m_Inner)) {
        // Into SDL's queue first, so the window's own pump reads them as it reads the device's.
        for (const Made& m : queue)
            PushToWindow(m);
        return m_Inner.PumpEvents(engine);
    }
    bool running = m_Inner.PumpEvents(engine); // starts the frame's input
    for (const Made& m : queue)
        FeedDirectly(engine, m);
    return running && !m_Quit;
}

void ScriptedBackend::PushToWindow(const Made& m) {
    SDL_Event e{};
    switch (m.kind) {
    case Made::Kind::Touch: {
        auto& window = static_cast<engine::SdlBackend&>(m_Inner);
        engine::Vector2 size = glm::max(window.DrawableSize(), engine::Vector2(1));
        e.type = m.phase == engine::PointerPhase::Down ? SDL_FINGERDOWN
                 : m.phase == engine::PointerPhase::Up ? SDL_FINGERUP
                                                       : SDL_FINGERMOTION;
        e.tfinger.timestamp = SDL_GetTicks();
        e.tfinger.touchId = ScriptTouchDevice;
        e.tfinger.fingerId = m.finger;
        // Touches are normalised to the window, top-left first.
        e.tfinger.x = m.pixels.x / size.x;
        e.tfinger.y = 1.0f - m.pixels.y / size.y;
        e.tfinger.pressure = m.phase == engine::PointerPhase::Up ? 0.0f : 1.0f;
        break;
    }
    case Made::Kind::Key:
        e.type = m.down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.timestamp = SDL_GetTicks();
        e.key.state = m.down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = ScancodeFor(m.key);
        e.key.keysym.sym = SDL_GetKeyFromScancode(e.key.keysym.scancode);
        break;
    case Made::Kind::Quit:
        e.type = SDL_QUIT;
        e.quit.timestamp = SDL_GetTicks();
        break;
    }
    SDL_PushEvent(&e);
}

void ScriptedBackend::FeedDirectly(engine::Engine& engine, const Made& m) {
    switch (m.kind) {
    case Made::Kind::Touch:
        engine.input().AddPointer({m.phase, m.finger, m.pixels});
        break;
    case Made::Kind::Key:
        engine.input().SetKey(m.key, m.down);
        break;
    case Made::Kind::Quit:
        m_Quit = true;
        break;
    }
}

} // namespace app::script
