/*
 * Gathers UI triangles into one vertex list and cuts it into batches. The setters only store
 * state; each triangle added then joins the last batch or opens a new one, depending on that
 * state.
 */
#include "engine/render/UiDrawList.h"

#include <algorithm>

#include "engine/render/Camera.h"

namespace engine {

UiColor::UiColor(const Color& c) {
    // Adding 0.5 before the cut to an integer rounds to nearest: 0.5 gives 128, and 2.0 is clamped
    // to 255.
    auto byte = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    r = byte(c.r), g = byte(c.g), b = byte(c.b), a = byte(c.a);
}

void UiDrawList::Clear() {
    m_Vertices.clear();
    m_Batches.clear();
    m_Texture = 0;
    m_Clipped = false;
    m_Camera.Reset();
}

void UiDrawList::SetCamera(Camera* camera) { m_Camera = Ref<Camera>(camera); }

UiBatch& UiDrawList::Current() {
    if (!m_Batches.empty()) {
        UiBatch& last = m_Batches.back();
        // ClearClip leaves the old rectangle in place, so it counts only while clipping. Earlier
        // batches are not tried, as joining one would break the painter's order.
        bool same = last.texture == m_Texture && last.clipped == m_Clipped && (!m_Clipped || last.clip == m_Clip) &&
                    last.camera.Raw() == m_Camera.Raw();
        if (same) return last;
    }
    UiBatch b;
    b.texture = m_Texture;
    b.clipped = m_Clipped;
    b.clip = m_Clip;
    b.camera = m_Camera;
    b.firstVertex = static_cast<uint32_t>(m_Vertices.size());
    m_Batches.push_back(b);
    return m_Batches.back();
}

void UiDrawList::AddTriangle(const UiVertex& a, const UiVertex& b, const UiVertex& c) {
    // Must come before the pushes: a new batch takes the vertex count as its firstVertex.
    UiBatch& batch = Current();
    m_Vertices.push_back(a);
    m_Vertices.push_back(b);
    m_Vertices.push_back(c);
    batch.vertexCount += 3;
}

void UiDrawList::AddQuad(const UiVertex (&q)[4]) {
    AddTriangle(q[0], q[1], q[2]);
    AddTriangle(q[0], q[2], q[3]);
}

void UiDrawList::AddQuad(const UiRect& r, UiColor color, const UiRect& uv) {
    // Screen y grows upward, image rows downward: the rectangle's bottom takes the image's bottom.
    UiVertex q[4] = {
        {{r.x, r.y}, {uv.x, uv.y + uv.height}, color},
        {{r.x + r.width, r.y}, {uv.x + uv.width, uv.y + uv.height}, color},
        {{r.x + r.width, r.y + r.height}, {uv.x + uv.width, uv.y}, color},
        {{r.x, r.y + r.height}, {uv.x, uv.y}, color},
    };
    AddQuad(q);
}

} // namespace engine
