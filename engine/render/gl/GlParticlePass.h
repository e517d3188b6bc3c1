#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/gl/GlFrame.h"
#include "engine/render/gl/GlProgram.h"

namespace engine {
class ParticleSystem;
class Scene;
} // namespace engine

namespace engine::gl {

// How far out, as a fraction of its radius, a particle's disc of opacity `alpha` (0..1) still
// shows at all in an 8-bit picture; 0 when it does not show anywhere.
float VisibleDiscRadius(float alpha);

// Every particle of every system as camera-facing soft discs (or streaks along their motion), in one
// draw per camera. Glowing (additive) and covering particles share the draw through premultiplied
// alpha. With the camera's depth texture the discs that come close to geometry fade where they meet
// it instead of cutting into it; those runs of particles are drawn apart, with the fade.
class GlParticlePass {
public:
    GlParticlePass();
    ~GlParticlePass();
    void Gather(Scene& scene);
    void Draw(const CameraFrame& camera, RenderStats& stats);
    size_t ParticleCount() const { return m_Particles.size(); }

private:
    struct ParticleInstance {
        Vector4 centreSize;
        uint8_t color[4];
        uint8_t flags[4]; // [0]: additive, [1]: the part of the radius drawn
        Vector3 streak;   // world-space length and direction of a streak; zero for a disc
    };
    static constexpr uint32_t CornersPerParticle = 8, IndicesPerParticle = (CornersPerParticle - 2) * 3;
    struct Range {
        unsigned layerBit;
        uint32_t first, count;
    };

    // The same discs without and with the fade into geometry.
    struct Variant {
        GlProgram program;
        GLint viewProjection = -1, right = -1, up = -1, forward = -1;
    };
    // Which particles of this camera's upload come close enough to the depth texture's shapes to fade.
    void MarkSoft(const CameraFrame& camera);

    Variant m_Plain, m_Soft;
    GLint m_Depth = -1, m_Planes = -1, m_DepthScale = -1;
    GLuint m_Vao = 0, m_Buffer = 0, m_Indices = 0;
    size_t m_Capacity = 0, m_IndexedParticles = 0;
    std::vector<ParticleSystem*> m_Systems;
    std::vector<ParticleInstance> m_Particles;
    std::vector<Range> m_Ranges;
    std::vector<ParticleInstance> m_Upload;
    std::vector<ParticleInstance> m_Vertices; // each particle once per corner
    std::vector<uint8_t> m_SoftFlags;         // per particle of the upload
};

} // namespace engine::gl
