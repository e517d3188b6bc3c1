#pragma once
#include <memory>
#include <vector>

#include "engine/input/Input.h"
#include "engine/platform/Backend.h"

namespace app::script {

// A backend with a second source of input: events made up by a script, delivered as the device's
// own. In a window they become SDL events in SDL's queue (touches, keys, the window closed), read
// with the real ones; without a window they reach the engine's input as the headless backend's
// own would. Either way the game sees nothing but its usual input.
class ScriptedBackend : public engine::Backend {
public:
    explicit ScriptedBackend(engine::Backend& inner) : m_Inner(inner) {}

    // A finger (1 to 9) down, moved or up at a point in window pixels, origin at the bottom-left.
    void Touch(engine::PointerPhase phase, int finger, engine::Vector2 pixels);
    void SetKey(engine::Key key, bool down);
    // The player closes the game (a window's close button, the system quitting the app).
    void Quit();

    bool PumpEvents(engine::Engine& engine) override;
    void Present(engine::Engine& engine) override { m_Inner.Present(engine); }
    float NextFrameDelta(engine::Engine& engine) override { return m_Inner.NextFrameDelta(engine); }
    bool SaveScreenshot(const std::string& path) override { return m_Inner.SaveScreenshot(path); }
    bool IsHeadless() const override { return m_Inner.IsHeadless(); }

private:
    using Made = engine::MadeInput;
    void FeedDirectly(engine::Engine& engine, const Made& m);

    engine::Backend& m_Inner;
    std::vector<Made> m_Queue;
    bool m_Quit = false;
};

} // namespace app::script
