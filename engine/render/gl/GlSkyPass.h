#pragma once
#include "engine/render/gl/GlFrame.h"
#include "engine/render/gl/GlProgram.h"

namespace engine::gl {

// The sky gradient with a glow around the sun, drawn behind everything a camera has drawn (only the
// pixels still empty are shaded).
class GlSkyPass {
public:
    GlSkyPass();
    ~GlSkyPass();
    void Draw(const CameraFrame& camera, const Lighting& lighting, RenderStats& stats);

private:
    GlProgram m_Program;
    GLuint m_Vao = 0;
    GLint m_InverseViewProjection, m_CameraPosition, m_Top, m_Horizon, m_Bottom, m_Sun, m_SunColor, m_Grid;
};

} // namespace engine::gl
