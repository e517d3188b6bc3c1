#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/gl/GlFrame.h"

namespace engine {
class Camera;
class Engine;
} // namespace engine

namespace engine::gl {

class GlMeshPass;
class GlParticlePass;
class GlSkyPass;
class GlUiPass;

// Draws a frame of the engine's scene into the current context's default framebuffer: the active
// cameras in depth order (each in its viewport, with its clear flags and culling mask), then the
// UI. Needs a current GL context with the functions loaded.
class GlRenderer {
public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;

    void Render(Engine& engine, int width, int height);
    const RenderStats& stats() const { return m_Stats; }
    // The framebuffer's pixels, RGBA with the top row first (alpha forced opaque).
    std::vector<uint8_t> ReadPixels(int width, int height) const;
    // Waits until the GPU has drawn everything asked of it (for timing frames).
    void Finish() const;
    size_t CachedMeshCount() const;

    // Software rasterisers pay for every cleared pixel while their depth buffer keeps its contents
    // from frame to frame, so there the frames alternate between the two halves of the depth range
    // (near to far as 0 to 0.5, then 1 to 0.5, with the test turned round) and the depth buffer
    // is cleared only when needed. Tile-based GPUs clear for free, and there it stays off.
    bool KeepsDepthBetweenFrames() const { return m_KeepDepth; }
    void SetKeepDepthBetweenFrames(bool keep);

private:
    // The depth texture of cameras that ask for one: the opaque scene drawn again, depth only, at
    // half the resolution (enough for the soft edges of particles, a quarter of the fill).
    struct DepthTarget {
        GLuint depth = 0, framebuffer = 0;
        int width = 0, height = 0;
    };
    void RenderCamera(Camera& camera, const Lighting& lighting, int width, int height, bool first);
    void ApplyDepthRange();
    void RenderDepthTexture(CameraFrame& frame, int width, int height);
    void EnsureDepthTarget(int width, int height);
    void ReleaseDepthTarget();

    std::unique_ptr<GlMeshPass> m_Meshes;
    std::unique_ptr<GlParticlePass> m_Particles;
    std::unique_ptr<GlSkyPass> m_Sky;
    std::unique_ptr<GlUiPass> m_Ui;
    DepthTarget m_Target;
    RenderStats m_Stats;
    bool m_KeepDepth = false;
    bool m_OddFrame = false;
    bool m_DepthPrimed = false; // the depth buffer holds only values the next frame's test accepts
    int m_PrimedWidth = 0, m_PrimedHeight = 0;
    GLenum m_DepthLess = GL_LESS, m_DepthLessEqual = GL_LEQUAL;
    std::vector<Camera*> m_Cameras;
};

} // namespace engine::gl
