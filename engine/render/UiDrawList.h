#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/render/TextureStore.h"

namespace engine {

class Camera;

// A rectangle in screen pixels, origin at the bottom-left (the UI's screen space).
struct UiRect {
    float x = 0, y = 0, width = 0, height = 0;
    bool operator==(const UiRect&) const = default;
};

// An 8-bit RGBA colour, straight alpha.
struct UiColor {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    UiColor() = default;
    UiColor(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_ = 255) : r(r_), g(g_), b(b_), a(a_) {}
    explicit UiColor(const Color& c);
    bool operator==(const UiColor&) const = default;
};

// One corner of a UI triangle: screen pixels (bottom-left origin), texture coordinates (0,0 is the
// top-left of the image, as its rows are stored) and a colour that multiplies the texel.
struct UiVertex {
    Vector2 position;
    Vector2 uv;
    UiColor color;
};

// A run of triangles drawn with one texture and one clip rectangle, after `camera` has drawn (none:
// over every camera, the overlay).
struct UiBatch {
    TextureId texture = 0; // 0: no texture, the colour alone
    bool clipped = false;
    UiRect clip;           // pixels kept when clipped
    Ref<Camera> camera;
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
};

// What the UI draws this frame: triangles in painter's order, grouped into batches of equal state.
// The UI clears and refills it every frame; the renderer draws it after the cameras (a batch tied to
// a camera right after that camera, so cameras of greater depth draw over it).
class UiDrawList {
public:
    void Clear();

    // State for the triangles added next. Consecutive additions with the same state share a batch.
    void SetTexture(TextureId texture) { m_Texture = texture; }
    void SetClip(const UiRect& clip) { m_Clipped = true, m_Clip = clip; }
    void ClearClip() { m_Clipped = false; }
    void SetCamera(Camera* camera);

    // An axis-aligned quad: `rect` in pixels, `uv` the image part (x, y = top-left, width, height
    // in 0..1; the default is the whole image).
    void AddQuad(const UiRect& rect, UiColor color, const UiRect& uv = {0, 0, 1, 1});
    // A quad with free corners, counter-clockwise from the bottom-left.
    void AddQuad(const UiVertex (&corners)[4]);
    void AddTriangle(const UiVertex& a, const UiVertex& b, const UiVertex& c);

    const std::vector<UiVertex>& Vertices() const { return m_Vertices; }
    const std::vector<UiBatch>& Batches() const { return m_Batches; }
    bool Empty() const { return m_Vertices.empty(); }

private:
    UiBatch& Current();
    std::vector<UiVertex> m_Vertices;
    std::vector<UiBatch> m_Batches;
    TextureId m_Texture = 0;
    bool m_Clipped = false;
    UiRect m_Clip;
    Ref<Camera> m_Camera;
};

} // namespace engine
