/*
 * Fills the pixels the scene left empty with a sky gradient and a glow around the sun. Draw first
 * marks which grid corners lie behind occluding balls, then draws each row's runs of cells that
 * are not wholly behind one ball. The grid has no vertex buffer: the vertex shader works out
 * positions from the vertex number, so the draw offsets, the shader and the corner marks must
 * agree on one cell layout. It has to run after the opaque meshes, whose depth rejects the covered
 * sky.
 */
#include "engine/render/gl/GlSkyPass.h"

#include <cmath>

namespace engine::gl {
namespace {
// The sky is a grid over the viewport coloured per vertex: smooth gradients need no per-pixel work.
constexpr int Columns = GlSkyPass::Columns, Rows = GlSkyPass::Rows;
// Six vertices make a cell: vertex 8 is cell 1, corner 2, which is its (1,1) corner. The corner is
// unprojected at the far plane to get the view direction. Exponents below 1 make the colour change
// fastest near the horizon: at d.y = 0.25 it is already about 47% of the way to the top colour.
// The glow adds at most 18% of the sun's colour, straight towards it. Position z = w = 1 puts the
// sky at the far depth.
const char* VertexShader = R"(
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform vec3 uSun;      // towards the sun
uniform vec3 uSunColor;
uniform ivec2 uGrid;
out vec3 vColor;
void main() {
    int cell = gl_VertexID / 6, corner = gl_VertexID % 6;
    int cx = cell % uGrid.x, cy = cell / uGrid.x;
    // Two triangles per cell: (0,0) (1,0) (1,1) and (0,0) (1,1) (0,1).
    int dx = (corner == 1 || corner == 2 || corner == 4) ? 1 : 0;
    int dy = (corner == 2 || corner == 4 || corner == 5) ? 1 : 0;
    vec2 p = vec2(float(cx + dx) / float(uGrid.x), float(cy + dy) / float(uGrid.y)) * 2.0 - 1.0;
    vec4 far = uInverseViewProjection * vec4(p, 1.0, 1.0);
    vec3 d = normalize(far.xyz / far.w - uCameraPosition);
    vec3 color = d.y >= 0.0 ? mix(uHorizon, uTop, pow(d.y, 0.55)) : mix(uHorizon, uBottom, pow(-d.y, 0.4));
    float s = max(dot(d, uSun), 0.0);
    color += uSunColor * (pow(s, 12.0) * 0.18);
    vColor = color;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";
const char* FragmentShader = R"(
in vec3 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)";
} // namespace

GlSkyPass::GlSkyPass() {
    m_Program.Build("sky", VertexShader, FragmentShader, {});
    m_InverseViewProjection = m_Program.Uniform("uInverseViewProjection");
    m_CameraPosition = m_Program.Uniform("uCameraPosition");
    m_Top = m_Program.Uniform("uTop");
    m_Horizon = m_Program.Uniform("uHorizon");
    m_Bottom = m_Program.Uniform("uBottom");
    m_Sun = m_Program.Uniform("uSun");
    m_SunColor = m_Program.Uniform("uSunColor");
    m_Grid = m_Program.Uniform("uGrid");
    // The array stays empty, but a core profile refuses to draw without one bound.
    glGenVertexArrays(1, &m_Vao);
}

GlSkyPass::~GlSkyPass() { glDeleteVertexArrays(1, &m_Vao); }

void GlSkyPass::MarkHiddenCorners(const CameraFrame& camera, const std::vector<SkyBall>& occluders) {
    // One bit mask per grid corner, where bit k means ball k hides it. A mask has room for 32
    // balls; further ones are ignored, which only costs sky drawn needlessly.
    m_Hidden.assign(static_cast<size_t>(Columns + 1) * (Rows + 1), 0u);
    for (size_t k = 0; k < occluders.size() && k < 32; ++k) {
        const SkyBall& ball = occluders[k];
        if (!(ball.layerBit & camera.cullingMask) || ball.radius <= 0) continue;
        Vector3 oc = camera.position - ball.centre;
        float c = glm::dot(oc, oc) - ball.radius * ball.radius;
        if (c <= 0) continue; // from inside, the ball's outer faces are culled: it hides nothing
        for (int y = 0; y <= Rows; ++y)
            for (int x = 0; x <= Columns; ++x) {
                // The same corner direction as the vertex shader's.
                Vector2 p{float(x) / Columns * 2 - 1, float(y) / Rows * 2 - 1};
                Vector4 far = camera.inverseViewProjection * Vector4(p, 1, 1);
                Vector3 d = glm::normalize(Vector3(far) / far.w - camera.position);
                float b = glm::dot(oc, d);
                // Solves t*t + 2*b*t + c = 0 for the distance t along the unit direction d. A ball
                // of radius 3 whose centre is 5 straight ahead gives c = 16, b = -5 and disc = 9,
                // so the nearest hit is at 5 - 3 = 2. A b of zero or more means the ball is not
                // ahead; no positive disc means the ray misses or only grazes it.
                float disc = b * b - c;
                if (b >= 0 || disc <= 0) continue;
                // The nearest hit must lie between the clip planes, or the ball is cut away there.
                float depth = (-b - std::sqrt(disc)) * glm::dot(d, camera.forward);
                // The margin before the far plane keeps a ball that may be clipped there from
                // hiding sky.
                if (depth <= camera.nearPlane || depth >= camera.farPlane * 0.999f) continue;
                m_Hidden[static_cast<size_t>(y) * (Columns + 1) + x] |= 1u << k;
            }
    }
}

// Expects a cell inside the grid and marks made for the current camera. Masks 01, 01, 11, 01 share
// ball 0, so the cell is hidden; 01, 01, 10, 10 share none, so it is drawn.
bool GlSkyPass::CellHidden(int x, int y) const {
    auto at = [&](int cx, int cy) { return m_Hidden[static_cast<size_t>(cy) * (Columns + 1) + cx]; };
    // A ball's outline is convex, so a cell whose four corners it hides is hidden whole; two balls
    // together prove nothing about the cell's middle.
    return (at(x, y) & at(x + 1, y) & at(x, y + 1) & at(x + 1, y + 1)) != 0;
}

void GlSkyPass::Draw(const CameraFrame& camera, const Lighting& l, const std::vector<SkyBall>& occluders,
                     RenderStats& stats) {
    MarkHiddenCorners(camera, occluders);
    m_Program.Use();
    glUniformMatrix4fv(m_InverseViewProjection, 1, GL_FALSE, &camera.inverseViewProjection[0][0]);
    glUniform3f(m_CameraPosition, camera.position.x, camera.position.y, camera.position.z);
    glUniform3f(m_Top, l.skyTop.x, l.skyTop.y, l.skyTop.z);
    glUniform3f(m_Horizon, l.skyHorizon.x, l.skyHorizon.y, l.skyHorizon.z);
    glUniform3f(m_Bottom, l.skyBottom.x, l.skyBottom.y, l.skyBottom.z);
    // lightDirection is the way the light travels, so it is negated to point towards the sun.
    glUniform3f(m_Sun, -l.lightDirection.x, -l.lightDirection.y, -l.lightDirection.z);
    glUniform3f(m_SunColor, l.lightColor.x, l.lightColor.y, l.lightColor.z);
    glUniform2i(m_Grid, Columns, Rows);
    // The sky lies at exactly the cleared depth of 1, which GL_LESS would reject.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    // The grid's triangles wind counter-clockwise on screen, which counts as back-facing under the
    // renderer's GL_CW.
    glDisable(GL_CULL_FACE);
    glBindVertexArray(m_Vao);
    // Runs of visible cells along each row, one draw each.
    for (int y = 0; y < Rows; ++y)
        for (int x = 0; x < Columns;) {
            if (CellHidden(x, y)) {
                ++x;
                continue;
            }
            int end = x + 1;
            while (end < Columns && !CellHidden(end, y)) ++end;
            // The first vertex carries the cell's place in the grid, since gl_VertexID counts from
            // it. If cells 3 and 4 of a row of 8 are hidden, the row takes two draws, of cells 0
            // to 2 and 5 to 7.
            glDrawArrays(GL_TRIANGLES, (y * Columns + x) * 6, (end - x) * 6);
            stats.drawCalls += 1;
            stats.skyCells += end - x;
            x = end;
        }
    glBindVertexArray(0);
    // The transparent passes that follow expect the renderer's starting state back.
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

} // namespace engine::gl
