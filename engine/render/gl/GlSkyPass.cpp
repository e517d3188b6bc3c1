#include "engine/render/gl/GlSkyPass.h"

namespace engine::gl {
namespace {
const char* VertexShader = R"(
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
out vec3 vRay;
void main() {
    // One triangle over the whole viewport, at the far plane.
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vec4 far = uInverseViewProjection * vec4(p, 1.0, 1.0);
    vRay = far.xyz / far.w - uCameraPosition;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";
const char* FragmentShader = R"(
in vec3 vRay;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform vec3 uSun;      // towards the sun
uniform vec3 uSunColor;
out vec4 fragColor;
void main() {
    vec3 d = normalize(vRay);
    vec3 color = d.y >= 0.0 ? mix(uHorizon, uTop, pow(d.y, 0.55)) : mix(uHorizon, uBottom, pow(-d.y, 0.4));
    float s = max(dot(d, uSun), 0.0);
    color += uSunColor * (pow(s, 400.0) * 0.8 + pow(s, 12.0) * 0.18);
    fragColor = vec4(color, 1.0);
}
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
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(m_Vao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    stats.drawCalls += 1;
}

} // namespace engine::gl
