#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/gl/GlFrame.h"

namespace engine {
class Camera;
class Engine;
class SkyOccluder;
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
    // Sends the frame drawn so far on to the GPU without waiting for it, and keeps count of it.
    void SubmitFrame();
    // Waits until no more than `unfinished` of the submitted frames are still being drawn.
    void WaitForFrames(size_t unfinished);
    size_t CachedMeshCount() const;

private:
    // The depth texture of cameras that ask for one: the opaque scene drawn again, depth only, at
    // a half to a quarter of the resolution (enough for the soft edges of particles).
    struct DepthTarget {
        GLuint depth = 0, framebuffer = 0;
        int width = 0, height = 0;
        uint64_t frame = 0; // the frame that drew it last
    };
    // A camera's depth textures of the last frames, taken in turn: the one drawn this frame, the
    // one the particles read (the frame before's) and the one a frame still on the GPU may read,
    // so no pass writes a texture a frame in flight still samples.
    struct DepthHistory {
        static constexpr size_t Kept = 3;
        DepthTarget targets[Kept];
        std::vector<Sphere> bounds; // what this frame's pass drew, for the particles that come close
    };
    struct CameraPass {
        Camera* camera;
        CameraFrame frame;
        bool draws; // its viewport is not empty
    };
    // Where a camera looks this frame; false when its viewport is empty.
    static bool FrameFor(const Camera& camera, int width, int height, CameraFrame& frame);
    void DrawCamera(const Camera& camera, const CameraFrame& frame, const Lighting& lighting);
    void RenderDepthTexture(const Camera& camera, CameraFrame& frame, int width, int height);
    void ForgetDepthOfCamerasGone();
    static void Ensure(DepthTarget& target, int width, int height);
    static void Release(DepthTarget& target);

    std::unique_ptr<GlMeshPass> m_Meshes;
    std::unique_ptr<GlParticlePass> m_Particles;
    std::unique_ptr<GlSkyPass> m_Sky;
    std::unique_ptr<GlUiPass> m_Ui;
    std::unordered_map<const Camera*, DepthHistory> m_DepthHistories;
    uint64_t m_FrameNumber = 0;
    RenderStats m_Stats;
    std::vector<Camera*> m_Cameras;
    std::vector<CameraPass> m_Passes;
    std::vector<SkyOccluder*> m_OccluderComponents;
    std::vector<SkyBall> m_Occluders;
    std::deque<GLsync> m_FramesInFlight;
};

} // namespace engine::gl
