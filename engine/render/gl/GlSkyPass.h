#pragma once
#include <vector>

#include "engine/render/gl/GlFrame.h"
#include "engine/render/gl/GlProgram.h"

namespace engine::gl {

// The sky gradient with a glow around the sun, drawn behind everything a camera has drawn (only the
// pixels still empty are shaded). The sky is a grid of cells over the viewport; cells wholly behind
// an occluding ball are left out, as testing their pixels against the depth buffer costs as much on
// a fill-bound GPU as drawing them.
class GlSkyPass {
public:
    GlSkyPass();
    ~GlSkyPass();
    void Draw(const CameraFrame& camera, const Lighting& lighting, const std::vector<SkyBall>& occluders,
              RenderStats& stats);

    static constexpr int Columns = 12, Rows = 24;

private:
    // Which grid corners each ball hides (bit i for occluders[i], up to 32 balls).
    void MarkHiddenCorners(const CameraFrame& camera, const std::vector<SkyBall>& occluders);
    bool CellHidden(int column, int row) const;

    std::vector<uint32_t> m_Hidden; // (Columns + 1) * (Rows + 1) corners
    GlProgram m_Program;
    GLuint m_Vao = 0;
    GLint m_InverseViewProjection, m_CameraPosition, m_Top, m_Horizon, m_Bottom, m_Sun, m_SunColor, m_Grid;
};

} // namespace engine::gl
