#pragma once
#include <unordered_map>
#include <vector>

#include "engine/render/TextureStore.h"
#include "engine/render/UiDrawList.h"
#include "engine/render/gl/GlFrame.h"
#include "engine/render/gl/GlProgram.h"

namespace engine::gl {

// Draws the UI's triangles in screen pixels, one draw per batch, with the store's images uploaded
// when they are new or changed and dropped when released.
class GlUiPass {
public:
    GlUiPass();
    ~GlUiPass();
    // Uploads this frame's vertices and the images they use.
    void Prepare(const UiDrawList& list, const TextureStore& textures);
    // Draws the batches that `select` accepts, in order.
    template <class Select>
    void Draw(const UiDrawList& list, int screenWidth, int screenHeight, RenderStats& stats, Select&& select) {
        bool begun = false;
        for (const UiBatch& b : list.Batches()) {
            if (b.vertexCount == 0 || !select(b)) continue;
            if (!begun) Begin(screenWidth, screenHeight), begun = true;
            DrawBatch(b, screenWidth, screenHeight, stats);
        }
        if (begun) End();
    }
    size_t TextureCount() const { return m_Textures.size(); }

private:
    struct GpuTexture {
        GLuint id = 0;
        uint32_t version = 0;
    };
    void Begin(int width, int height);
    void DrawBatch(const UiBatch& batch, int width, int height, RenderStats& stats);
    void End();
    GLuint TextureFor(TextureId id);

    GlProgram m_Program, m_Plain; // batches with an image, and of plain colour
    GLint m_Screen, m_Texture, m_PlainScreen;
    bool m_PlainInUse = false;
    GLuint m_Vao = 0, m_Buffer = 0, m_White = 0;
    size_t m_Capacity = 0;
    std::unordered_map<TextureId, GpuTexture> m_Textures;
    std::vector<TextureId> m_Stale;
};

} // namespace engine::gl
