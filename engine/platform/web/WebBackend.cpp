/*
 * Hosts the engine in a browser page: it owns the WebGL context and the renderer, and feeds page
 * events to the engine. The touch, mouse and key callbacks queue what they accept, and PumpEvents
 * hands the queues over once a frame, after the input's own BeginFrame. Focus and visibility
 * changes skip the queue as soon as PumpEvents has stored an engine. Hide sets the suspended flag
 * and Show clears it; between the two NextFrameDelta returns 0 and Present draws nothing.
 */
#include "engine/platform/web/WebBackend.h"

#include <emscripten.h>

#include <cstring>
#include <stdexcept>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/web/WebFonts.h"
#include "engine/platform/web/WebImages.h"
#include "engine/render/Camera.h"
#include "engine/render/gl/GlFunctions.h"
#include "engine/render/gl/GlRenderer.h"

namespace engine {

namespace {
// Searches the table in order by exact name. A code that is not listed gives Unknown, which OnKey
// takes as a key to leave to the browser.
Key KeyFor(const char* code) {
    static const std::pair<const char*, Key> table[] = {
        {"Space", Key::Space},       {"AltLeft", Key::LeftAlt},     {"AltRight", Key::RightAlt},
        {"Escape", Key::Escape},     {"Enter", Key::Return},        {"NumpadEnter", Key::Return},
        {"Backspace", Key::Backspace}, {"Tab", Key::Tab},           {"ArrowLeft", Key::Left},
        {"ArrowRight", Key::Right},  {"ArrowUp", Key::Up},          {"ArrowDown", Key::Down},
        // By position, so the stick keys sit under the same fingers on every layout.
        {"KeyW", Key::W},            {"KeyA", Key::A},              {"KeyS", Key::S},
        {"KeyD", Key::D},            {"KeyM", Key::M},              {"KeyP", Key::P},
        {"F12", Key::F12},
    };
    for (auto& [name, key] : table)
        if (std::strcmp(code, name) == 0) return key;
    return Key::Unknown;
}

void* GetProc(const char* name) { return emscripten_webgl_get_proc_address(name); }
} // namespace

WebBackend::WebBackend(std::string canvasSelector) : m_Canvas(std::move(canvasSelector)) {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_TRUE;
    attrs.stencil = EM_FALSE;
    attrs.antialias = EM_FALSE; // the renderer draws into its own targets
    attrs.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    m_Context = emscripten_webgl_create_context(m_Canvas.c_str(), &attrs);
    // Emscripten reports failure as zero or a negative number, so a valid handle is positive.
    if (m_Context <= 0) throw std::runtime_error("this browser offers no WebGL 2 context");
    // The context must be current before the GL functions are loaded and queried, and the renderer
    // is created only after that.
    emscripten_webgl_make_context_current(m_Context);
    std::string missing;
    if (!gl::LoadFunctions(&GetProc, &missing)) {
        // A constructor that throws never reaches its destructor, so the context is released by
        // hand.
        emscripten_webgl_destroy_context(m_Context);
        throw std::runtime_error("WebGL 2 lacks " + missing);
    }
    gl::SetContextKind(gl::ContextKind::Es3);
    // glGetString may return null, and a std::string must not be built from null, hence the
    // question marks below.
    const char* version = reinterpret_cast<const char*>(gl::glGetString(GL_VERSION));
    const char* renderer = reinterpret_cast<const char*>(gl::glGetString(GL_RENDERER));
    m_ContextDescription = std::string(version ? version : "?") + " (" + (renderer ? renderer : "?") + ")";
    m_Renderer = std::make_unique<gl::GlRenderer>();
    Log::Info("video: " + m_ContextDescription);

    InstallWebFonts();
    InstallWebImageLoader();

    const char* c = m_Canvas.c_str();
    // Touches on the canvas are the game's: the browser must not scroll, zoom or refresh with them.
    emscripten_set_touchstart_callback(c, this, EM_TRUE, &OnTouch);
    emscripten_set_touchmove_callback(c, this, EM_TRUE, &OnTouch);
    emscripten_set_touchend_callback(c, this, EM_TRUE, &OnTouch);
    emscripten_set_touchcancel_callback(c, this, EM_TRUE, &OnTouch);
    emscripten_set_mousedown_callback(c, this, EM_TRUE, &OnMouse);
    // A drag that leaves the canvas still ends where the button goes up.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &OnMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &OnKey);
    emscripten_set_visibilitychange_callback(this, EM_TRUE, &OnVisibility);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &OnFocus);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &OnFocus);
    // Starts the clock here, so the first frame's delta does not include the set-up above.
    m_LastFrame = emscripten_get_now();
}

WebBackend::~WebBackend() {
    // The renderer goes first, while its context still exists.
    m_Renderer.reset();
    if (m_Context > 0) emscripten_webgl_destroy_context(m_Context);
}

Vector2 WebBackend::DrawableSize() const {
    int w = 0, h = 0;
    emscripten_get_canvas_element_size(m_Canvas.c_str(), &w, &h);
    // At least one pixel each way, so that a collapsed canvas yields no zero size to divide by.
    return {static_cast<float>(std::max(w, 1)), static_cast<float>(std::max(h, 1))};
}

// Scales by the ratio of drawing buffer to CSS size, then flips y. With a 400 by 800 CSS canvas
// over an 800 by 1600 buffer, (100, 200) becomes (200, 400) from the top and so (200, 1200) from
// the bottom.
Vector2 WebBackend::ToDrawable(double cssX, double cssY) const {
    double cw = 1, ch = 1;
    emscripten_get_element_css_size(m_Canvas.c_str(), &cw, &ch);
    Vector2 d = DrawableSize();
    float x = static_cast<float>(cssX * d.x / std::max(cw, 1.0));
    float y = static_cast<float>(cssY * d.y / std::max(ch, 1.0));
    return {x, d.y - y};
}

// Maps the browser's touch identifier, which need not be small or consecutive, to a slot from 0 to
// 9. A finger already held keeps its slot; with claim set, a new one takes the lowest free slot.
// Returns -1 for an unknown finger without claim, or when all ten slots are taken.
int WebBackend::FingerSlot(int identifier, bool claim) {
    for (int i = 0; i < MaxFingers; ++i)
        if (m_FingerUsed[i] && m_Fingers[i] == identifier) return i;
    if (!claim) return -1;
    for (int i = 0; i < MaxFingers; ++i)
        if (!m_FingerUsed[i]) {
            m_FingerUsed[i] = true;
            m_Fingers[i] = identifier;
            return i;
        }
    return -1;
}

EM_BOOL WebBackend::OnTouch(int type, const EmscriptenTouchEvent* e, void* p) {
    auto& self = *static_cast<WebBackend*>(p);
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // The list also holds fingers that did not change in this event; handling them would
        // repeat their phase.
        if (!t.isChanged) continue;
        Vector2 pos = self.ToDrawable(static_cast<double>(t.targetX), static_cast<double>(t.targetY));
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            // A touch that starts during a mouse press gets no slot, so its later moves and its
            // end are dropped below as well.
            if (self.m_Active == Source::Mouse) continue;
            int slot = self.FingerSlot(t.identifier, true);
            if (slot < 0) continue;
            self.m_Active = Source::Touch;
            // Pointer 0 is the mouse, so fingers are numbered from 1: slot 0 is pointer 1 and slot
            // 9 is pointer 10.
            self.m_Pointers.push_back({PointerPhase::Down, 1 + slot, pos});
            continue;
        }
        int slot = self.FingerSlot(t.identifier, false);
        if (slot < 0) continue;
        if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
            self.m_Pointers.push_back({PointerPhase::Move, 1 + slot, pos});
            continue;
        }
        // Both touch end and touch cancel arrive here, so a cancelled touch also lifts its
        // pointer.
        self.m_Pointers.push_back({PointerPhase::Up, 1 + slot, pos});
        self.m_FingerUsed[slot] = false;
        // The mouse may take over only when the last finger is up.
        bool any = false;
        for (bool used : self.m_FingerUsed) any = any || used;
        if (!any) self.m_Active = Source::None;
    }
    return EM_TRUE;
}

EM_BOOL WebBackend::OnMouse(int type, const EmscriptenMouseEvent* e, void* p) {
    auto& self = *static_cast<WebBackend*>(p);
    // Window events carry page coordinates; the canvas's own origin is taken off.
    double left = 0, top = 0;
    // Mouse down is registered on the canvas, so its target coordinates are already relative to
    // it.
    if (type != EMSCRIPTEN_EVENT_MOUSEDOWN) {
        left = EM_ASM_DOUBLE({ const c = document.querySelector(UTF8ToString($0)); return c ? c.getBoundingClientRect().left : 0; },
                             self.m_Canvas.c_str());
        top = EM_ASM_DOUBLE({ const c = document.querySelector(UTF8ToString($0)); return c ? c.getBoundingClientRect().top : 0; },
                            self.m_Canvas.c_str());
    }
    Vector2 pos = type == EMSCRIPTEN_EVENT_MOUSEDOWN
                      ? self.ToDrawable(static_cast<double>(e->targetX), static_cast<double>(e->targetY))
                      : self.ToDrawable(static_cast<double>(e->clientX) - left, static_cast<double>(e->clientY) - top);
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        // Only drags: a hovering mouse is not a pointer, as a finger in the air is not.
        if (self.m_Active == Source::Mouse) self.m_Pointers.push_back({PointerPhase::Move, 0, pos});
        return EM_FALSE;
    }
    if (e->button != 0) return EM_FALSE;
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
        if (self.m_Active != Source::None) return EM_TRUE;
        self.m_Active = Source::Mouse;
        self.m_Pointers.push_back({PointerPhase::Down, 0, pos});
        return EM_TRUE;
    }
    // An up that matches no accepted press, such as one begun outside the canvas, yields no event.
    if (self.m_Active == Source::Mouse) {
        self.m_Active = Source::None;
        self.m_Pointers.push_back({PointerPhase::Up, 0, pos});
    }
    return EM_FALSE;
}

EM_BOOL WebBackend::OnKey(int type, const EmscriptenKeyboardEvent* e, void* p) {
    auto& self = *static_cast<WebBackend*>(p);
    Key k = KeyFor(e->code);
    if (k == Key::Unknown) return EM_FALSE; // the browser's own keys keep working
    // A held key's repeats are kept from the page but not queued, since the key is already down.
    if (e->repeat) return EM_TRUE;
    self.m_Keys.push_back({k, type == EMSCRIPTEN_EVENT_KEYDOWN});
    return EM_TRUE;
}

EM_BOOL WebBackend::OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* p) {
    static_cast<WebBackend*>(p)->OnLifecycle(e->hidden ? Lifecycle::Hide : Lifecycle::Show);
    return EM_FALSE;
}

EM_BOOL WebBackend::OnFocus(int type, const EmscriptenFocusEvent*, void* p) {
    static_cast<WebBackend*>(p)->OnLifecycle(type == EMSCRIPTEN_EVENT_BLUR ? Lifecycle::Blur : Lifecycle::Focus);
    return EM_FALSE;
}

void WebBackend::OnLifecycle(Lifecycle l) {
    if (m_Engine) Apply(*m_Engine, l);
    else m_Lifecycle.push_back(l);
}

void WebBackend::Apply(Engine& engine, Lifecycle l) {
    switch (l) {
    case Lifecycle::Blur:
        engine.input().ReleaseAll(); // their key-up events go to whoever has the focus now
        engine.SetFocus(false);
        break;
    case Lifecycle::Focus:
        // Focus can arrive before the page is shown again; Show restores it itself after ending
        // the pause.
        if (!m_Suspended) engine.SetFocus(true);
        break;
    case Lifecycle::Hide:
        // As on phones: focus goes first (the storages save), then the pause.
        if (m_Suspended) break;
        m_Suspended = true;
        engine.input().ReleaseAll();
        engine.SetFocus(false);
        engine.SetPause(true);
        break;
    case Lifecycle::Show:
        if (!m_Suspended) break;
        m_Suspended = false;
        engine.SetPause(false);
        engine.SetFocus(true);
        m_LastFrame = emscripten_get_now(); // the time away is not game time
        break;
    }
}

bool WebBackend::PumpEvents(Engine& engine) {
    engine.input().BeginFrame();
    Vector2 size = DrawableSize();
    Camera::ScreenSize() = size;
    engine.input().screenSize = size;
    m_Engine = &engine;
    // Changes from before the first frame come first, so a queued blur's ReleaseAll cannot wipe
    // the key and pointer events added after it.
    for (Lifecycle l : m_Lifecycle) Apply(engine, l);
    m_Lifecycle.clear();
    for (auto& [key, down] : m_Keys) engine.input().SetKey(key, down);
    m_Keys.clear();
    for (const PointerEvent& e : m_Pointers) engine.input().AddPointer(e);
    m_Pointers.clear();
    return true;
}

float WebBackend::NextFrameDelta(Engine&) {
    double now = emscripten_get_now();
    double dt = (now - m_LastFrame) / 1000.0;
    // Moved forward even while suspended, so hidden time does not pile up. A 16 ms gap gives
    // 0.016, a 3 s gap is cut to 0.25.
    m_LastFrame = now;
    if (m_Suspended) return 0.0f;
    // A stall (a tab switch the page did not report, a long load) is not a leap in game time.
    return static_cast<float>(std::min(dt, 0.25));
}

void WebBackend::Present(Engine& engine) {
    if (m_Suspended) return;
    Vector2 size = DrawableSize();
    m_Renderer->Render(engine, static_cast<int>(size.x), static_cast<int>(size.y));
    // The browser shows the canvas when this frame's callback returns.
}

} // namespace engine
