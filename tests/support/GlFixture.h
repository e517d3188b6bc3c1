#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/platform/sdl/SdlBackend.h"
#include "support/EngineFixture.h"

namespace testing_support {

struct Rgb {
    int r, g, b;
};

// An engine with a real window and GL context on SDL's offscreen driver (no display needed).
class GlTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;
    virtual engine::WindowSettings Window() const;

    // Steps one frame and reads back what the cameras and the UI draw.
    const std::vector<uint8_t>& Frame();
    // Draws the scene and the UI draw list as they stand, without stepping (the step would rebuild
    // the draw list from the canvases), and reads it back.
    const std::vector<uint8_t>& Redraw();
    // A pixel of the last frame; y counts from the top.
    Rgb At(int x, int y) const;
    Rgb AtFraction(float fx, float fyFromTop) const;
    int width() const { return m_Width; }
    int height() const { return m_Height; }

    std::unique_ptr<engine::SdlBackend> backend;

private:
    std::vector<uint8_t> m_Pixels;
    int m_Width = 0, m_Height = 0;
};

// Red if clearly red, and so on.
inline bool IsRed(Rgb c) { return c.r > 120 && c.g < 60 && c.b < 60; }
inline bool IsGreen(Rgb c) { return c.g > 120 && c.r < 60 && c.b < 60; }
inline bool IsBlue(Rgb c) { return c.b > 120 && c.r < 60 && c.g < 60; }

} // namespace testing_support
