#pragma once
#include <emscripten/html5.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/Input.h"
#include "engine/math/Math.h"
#include "engine/platform/Backend.h"

namespace engine {

namespace gl {
class GlRenderer;
}

// The game in a browser page: a WebGL 2 context on the page's canvas, the page's pointer, touch and
// key events turned into input (positions in the canvas's drawing-buffer pixels, origin at the
// bottom-left, as on the desktop), page visibility and window focus turned into focus and pause, and
// the scene drawn by the same GL renderer. The browser paces the frames (requestAnimationFrame).
class WebBackend : public Backend {
public:
    // Creates the context on the element `canvasSelector`; throws std::runtime_error without WebGL 2.
    explicit WebBackend(std::string canvasSelector = "#canvas");
    ~WebBackend() override;
    WebBackend(const WebBackend&) = delete;

    bool PumpEvents(Engine& engine) override;
    void Present(Engine& engine) override;
    float NextFrameDelta(Engine& engine) override;
    bool IsHeadless() const override { return false; }

    Vector2 DrawableSize() const;
    const std::string& ContextDescription() const { return m_ContextDescription; }
    bool Suspended() const { return m_Suspended; }

private:
    static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* self);
    static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* self);
    static EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* self);
    static EM_BOOL OnVisibility(int type, const EmscriptenVisibilityChangeEvent* e, void* self);
    static EM_BOOL OnFocus(int type, const EmscriptenFocusEvent* e, void* self);
    // A point in the canvas's CSS pixels (from its top-left) in drawing-buffer pixels, bottom-left origin.
    Vector2 ToDrawable(double cssX, double cssY) const;
    int FingerSlot(int identifier, bool claim);
    enum class Lifecycle { Blur, Focus, Hide, Show };
    // Applied at once once an engine runs: a page being closed gets no further frame, and hiding
    // it must still save.
    void OnLifecycle(Lifecycle l);
    void Apply(Engine& engine, Lifecycle l);

    enum class Source { None, Mouse, Touch };

    std::string m_Canvas;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE m_Context = 0;
    std::unique_ptr<gl::GlRenderer> m_Renderer;
    std::string m_ContextDescription;
    // Events arrive between frames; they are handed to the engine after its frame begins.
    std::vector<PointerEvent> m_Pointers;
    std::vector<std::pair<Key, bool>> m_Keys;
    std::vector<Lifecycle> m_Lifecycle; // before the first frame
    Engine* m_Engine = nullptr;         // the engine of the last frame
    Source m_Active = Source::None;
    static constexpr int MaxFingers = 10;
    int m_Fingers[MaxFingers] = {};
    bool m_FingerUsed[MaxFingers] = {};
    bool m_Suspended = false;
    double m_LastFrame = 0;
};

} // namespace engine
