#include "engine/render/gl/GlSkyPass.h"

namespace engine::gl {
namespace {
// The sky is a grid over the viewport coloured per vertex: smooth gradients need no per-pixel work.
constexpr int Columns = 12, Rows = 24;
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
    glGenVertexArrays(1, &m_Vao);
}

GlSkyPass::~GlSkyPass() { glDeleteVertexArrays(1, &m_Vao); }

void GlSkyPass::Draw(const CameraFrame& camera, const Lighting& l, RenderStats& stats) {
    m_Program.Use();
    glUniformMatrix4fv(m_InverseViewProjection, 1, GL_FALSE, &camera.inverseViewProjection[0][0]);
    glUniform3f(m_CameraPosition, camera.position.x, camera.position.y, camera.position.z);
    glUniform3f(m_Top, l.skyTop.x, l.skyTop.y, l.skyTop.z);
    glUniform3f(m_Horizon, l.skyHorizon.x, l.skyHorizon.y, l.skyHorizon.z);
    glUniform3f(m_Bottom, l.skyBottom.x, l.skyBottom.y, l.skyBottom.z);
    glUniform3f(m_Sun, -l.lightDirection.x, -l.lightDirection.y, -l.lightDirection.z);
    glUniform3f(m_SunColor, l.lightColor.x, l.lightColor.y, l.lightColor.z);
    glUniform2i(m_Grid, Columns, Rows);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(m_Vao);
    glDrawArrays(GL_TRIANGLES, 0, Columns * Rows * 6);
    glBindVertexArray(0);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    stats.drawCalls += 1;
}

} // namespace engine::gl
