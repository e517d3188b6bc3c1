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

// Every particle of every system as camera-facing soft discs (or streaks along their motion), in one instanced draw per camera.
// Glowing (additive) and covering particles share the draw through premultiplied alpha. With the
// camera's depth texture the discs fade where they meet geometry instead of cutting into it.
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
        uint8_t flags[4]; // [0]: additive
        Vector3 streak;   // world-space length and direction of a streak; zero for a disc
    };
    static constexpr uint32_t CornersPerParticle = 8, IndicesPerParticle = (CornersPerParticle - 2) * 3;
    struct Range {
        unsigned layerBit;
        uint32_t first, count;
    };

    GlProgram m_Program;
    GLint m_ViewProjection, m_Right, m_Up, m_Forward, m_Soft, m_Depth, m_Planes, m_DepthScale;
    GLuint m_Vao = 0, m_Buffer = 0, m_Indices = 0;
    size_t m_Capacity = 0, m_IndexedParticles = 0;
    std::vector<ParticleSystem*> m_Systems;
    std::vector<ParticleInstance> m_Particles;
    std::vector<Range> m_Ranges;
    std::vector<ParticleInstance> m_Upload;
    std::vector<ParticleInstance> m_Vertices; // each particle once per corner
};

} // namespace engine::gl
