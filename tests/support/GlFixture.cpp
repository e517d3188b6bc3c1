/*
 * Adds a small window to the engine fixture and keeps the last captured frame as pixels for tests
 * to sample. Size and pixels are refreshed together, so a frame has to be drawn before sampling.
 */
#include "support/GlFixture.h"

#include <cstdlib>

namespace testing_support {

engine::WindowSettings GlTest::Window() const {
    engine::WindowSettings w;
    w.width = 90;
    w.height = 160;
    w.vsync = false;
    return w;
}

void GlTest::SetUp() {
    // The final 0 keeps a driver already set in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    EngineTest::SetUp();
    backend = std::make_unique<engine::SdlBackend>(Window());
}

void GlTest::TearDown() {
    // The backend goes before the engine it draws.
    backend.reset();
    EngineTest::TearDown();
}

const std::vector<uint8_t>& GlTest::Frame() {
    backend->PumpEvents(engine());
    engine().Step(0.02f);
    return Redraw();
}

const std::vector<uint8_t>& GlTest::Redraw() {
    engine::Vector2 size = backend->DrawableSize();
    m_Width = static_cast<int>(size.x);
    m_Height = static_cast<int>(size.y);
    m_Pixels = backend->Capture(engine());
    return m_Pixels;
}

Rgb GlTest::At(int x, int y) const {
    // Four bytes a pixel, row by row: at width 90, (2, 1) starts at byte 368.
    size_t i = (static_cast<size_t>(y) * m_Width + x) * 4;
    return {m_Pixels[i], m_Pixels[i + 1], m_Pixels[i + 2]};
}

Rgb GlTest::AtFraction(float fx, float fy) const {
    // Fraction 1 would give 90 at width 90; the clamp makes it 89.
    int x = std::min(m_Width - 1, static_cast<int>(fx * m_Width));
    int y = std::min(m_Height - 1, static_cast<int>(fy * m_Height));
    return At(x, y);
}

} // namespace testing_support
