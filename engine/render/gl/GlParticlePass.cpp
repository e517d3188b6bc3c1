#include "engine/render/gl/GlParticlePass.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine::gl {
namespace {
enum Slot : GLuint { ACentreSize = 0, AColor = 1, AFlags = 2, AStreak = 3 };

const char* VertexShader = R"(
in vec4 aCentreSize;
in vec4 aColor;
in vec4 aFlags;
in vec3 aStreak;
uniform mat4 uViewProjection;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uForward;
out vec2 vCorner;
out vec4 vColor;
out float vAdditive;
out float vDepth;
void main() {
    // An octagon around the round particle rather than a square: the corners the fragment shader
    // would throw away are never filled. Each particle is eight vertices in a row, its corners in
    // turn around it.
    float angle = (float(gl_VertexID % 8) + 0.5) * 0.78539816;
    vec2 c = vec2(cos(angle), sin(angle)) * 1.0823922; // 1 / cos(22.5°): the sides touch the unit circle
    float radius = aCentreSize.w * 0.5;
    vec3 side = uRight, along = uUp;
    float reach = radius;
    // A streak lies along its motion as the camera sees it, a disc's width across, and grows no
    // shorter than a disc when it comes straight at the camera.
    vec3 streak = aStreak - uForward * dot(aStreak, uForward);
    float s = length(streak);
    if (s > 1e-4) {
        along = streak / s;
        side = cross(along, uForward);
        reach = radius + s * 0.5;
    }
    // Drawn only as far out as the disc shows: a faint puff's wide rim would add nothing.
    c *= aFlags.y;
    vec3 world = aCentreSize.xyz + side * (c.x * radius) + along * (c.y * reach);
    vCorner = c;
    vColor = aColor;
    vAdditive = aFlags.x;
    gl_Position = uViewProjection * vec4(world, 1.0);
    vDepth = gl_Position.w;
}
)";
// Soft particles read the depth texture at every pixel, which on a software renderer costs as
// much as the rest of the particle; only particles that come close to geometry are drawn so.
const char* FragmentShader = R"(
in vec2 vCorner;
in vec4 vColor;
in float vAdditive;
in float vDepth;
#ifdef SOFT
uniform sampler2D uDepth;
uniform vec3 uPlanes; // near, far, softness distance
uniform float uDepthScale;
#endif
out vec4 fragColor;
void main() {
    float r2 = dot(vCorner, vCorner);
    if (r2 >= 1.0) discard;
    float a = (1.0 - r2);
    a *= a;
#ifdef SOFT
    float d = texelFetch(uDepth, ivec2(gl_FragCoord.xy * uDepthScale), 0).r * 2.0 - 1.0;
    float n = uPlanes.x, f = uPlanes.y;
    float scene = 2.0 * f * n / ((f + n) - d * (f - n));
    a *= clamp((scene - vDepth) / uPlanes.z, 0.0, 1.0);
#endif
    a *= vColor.a;
    fragColor = vec4(vColor.rgb * a, vAdditive > 0.5 ? 0.0 : a);
}
)";
constexpr float Softness = 1.5f; // how deep a particle fades into geometry, in world units

uint8_t Byte(float v) { return static_cast<uint8_t>(math::Clamp01(v) * 255.0f + 0.5f); }
} // namespace

float VisibleDiscRadius(float alpha) {
    // The disc's opacity at radius r is alpha (1 - r²)²; past the radius where it falls below
    // half a step of an 8-bit colour a pixel does not change.
    constexpr float Unseen = 0.5f / 255.0f;
    if (alpha <= Unseen) return 0;
    return std::sqrt(std::max(0.0f, 1.0f - std::sqrt(Unseen / std::min(alpha, 1.0f))));
}

GlParticlePass::GlParticlePass() {
    const std::vector<std::pair<GLuint, const char*>> slots = {
        {ACentreSize, "aCentreSize"}, {AColor, "aColor"}, {AFlags, "aFlags"}, {AStreak, "aStreak"}};
    m_Plain.program.Build("particles", VertexShader, FragmentShader, slots);
    m_Soft.program.Build("soft particles", VertexShader, std::string("#define SOFT 1\n") + FragmentShader, slots);
    for (Variant* v : {&m_Plain, &m_Soft}) {
        v->viewProjection = v->program.Uniform("uViewProjection");
        v->right = v->program.Uniform("uRight");
        v->up = v->program.Uniform("uUp");
        v->forward = v->program.Uniform("uForward");
    }
    m_Depth = m_Soft.program.Uniform("uDepth");
    m_Planes = m_Soft.program.Uniform("uPlanes");
    m_DepthScale = m_Soft.program.Uniform("uDepthScale");
    glGenVertexArrays(1, &m_Vao);
    glGenBuffers(1, &m_Buffer);
    glBindVertexArray(m_Vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_Buffer);
    glEnableVertexAttribArray(ACentreSize);
    glEnableVertexAttribArray(AColor);
    glEnableVertexAttribArray(AFlags);
    glEnableVertexAttribArray(AStreak);
    glGenBuffers(1, &m_Indices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_Indices);
    glBindVertexArray(0);
}

GlParticlePass::~GlParticlePass() {
    glDeleteVertexArrays(1, &m_Vao);
    glDeleteBuffers(1, &m_Buffer);
    glDeleteBuffers(1, &m_Indices);
}

void GlParticlePass::Gather(Scene& scene) {
    m_Systems.clear();
    m_Particles.clear();
    m_Ranges.clear();
    for (auto& root : scene.Roots()) root->GetComponentsInChildren<ParticleSystem>(m_Systems, false);
    for (ParticleSystem* ps : m_Systems) {
        if (!ps->enabled() || ps->particleCount() == 0) continue;
        Range range{1u << (ps->gameObject().layer & 31), static_cast<uint32_t>(m_Particles.size()), 0};
        bool local = ps->simulationSpace == ParticleSpace::Local;
        Matrix4 toWorld = local ? ps->transform().localToWorldMatrix() : Matrix4(1);
        uint8_t additive = ps->additive ? 255 : 0;
        const float stretch = std::max(0.0f, ps->stretch);
        for (const Particle& p : ps->Particles()) {
            Vector3 w = local ? Vector3(toWorld * Vector4(p.position, 1)) : p.position;
            Color c = ps->ColorOf(p);
            if (c.a <= 0.002f) continue;
            ParticleInstance inst;
            inst.centreSize = {w.x, w.y, w.z, ps->SizeOf(p)};
            inst.color[0] = Byte(c.r), inst.color[1] = Byte(c.g), inst.color[2] = Byte(c.b), inst.color[3] = Byte(c.a);
            inst.flags[0] = additive;
            // Rounded up, so the drawn shape never cuts into what shows.
            const float alpha = static_cast<float>(inst.color[3]) / 255.0f;
            inst.flags[1] = static_cast<uint8_t>(std::min(255.0f, std::ceil(VisibleDiscRadius(alpha) * 255.0f)));
            inst.flags[2] = inst.flags[3] = 0;
            inst.streak = stretch > 0 ? ps->WorldVelocity(p) * stretch : Vector3(0);
            m_Particles.push_back(inst);
        }
        range.count = static_cast<uint32_t>(m_Particles.size()) - range.first;
        if (range.count) m_Ranges.push_back(range);
    }
}

void GlParticlePass::MarkSoft(const CameraFrame& camera) {
    m_SoftFlags.assign(m_Upload.size(), 0);
    if (!camera.depthTexture || !camera.depthBounds || camera.depthBounds->empty()) return;
    // A pixel fades where the geometry behind it lies less than Softness deeper, counted along the
    // view axis: along the pixel's own ray that is at most Softness / cos(the ray's angle off the
    // axis), largest at the screen's corners. A depth texel shows the geometry on a ray a few pixels
    // beside, hence the slack.
    const Matrix4& p = camera.projection;
    float tx = p[0][0] != 0 ? 1.0f / p[0][0] : 0, ty = p[1][1] != 0 ? 1.0f / p[1][1] : 0;
    const float reachBehind = Softness * std::sqrt(1 + tx * tx + ty * ty) + 0.5f;
    const std::vector<Sphere>& shapes = *camera.depthBounds;
    for (size_t i = 0; i < m_Upload.size(); ++i) {
        const ParticleInstance& q = m_Upload[i];
        const Vector3 centre(q.centreSize);
        // The drawn octagon's corners reach a little past the disc, a streak half its length further.
        const float drawn = static_cast<float>(q.flags[1]) / 255.0f;
        const float reach = (q.centreSize.w * 0.5f * 1.0824f + glm::length(q.streak) * 0.5f) * drawn + reachBehind;
        for (const Sphere& s : shapes) {
            const float r = reach + s.radius;
            if (glm::dot(centre - s.centre, centre - s.centre) <= r * r) {
                m_SoftFlags[i] = 1;
                break;
            }
        }
    }
}

void GlParticlePass::Draw(const CameraFrame& camera, RenderStats& stats) {
    m_Upload.clear();
    for (const Range& r : m_Ranges)
        if (r.layerBit & camera.cullingMask)
            m_Upload.insert(m_Upload.end(), m_Particles.begin() + r.first, m_Particles.begin() + r.first + r.count);
    if (m_Upload.empty()) return;

    // One plain triangle list for all: drawn as instances, a software renderer runs its whole
    // vertex pipeline once per particle.
    m_Vertices.clear();
    for (const ParticleInstance& p : m_Upload) m_Vertices.insert(m_Vertices.end(), CornersPerParticle, p);
    glBindVertexArray(m_Vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_Buffer);
    size_t bytes = m_Vertices.size() * sizeof(ParticleInstance);
    if (bytes > m_Capacity) m_Capacity = std::max(bytes, m_Capacity * 2);
    glBufferData(GL_ARRAY_BUFFER, m_Capacity, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, m_Vertices.data());
    if (m_Upload.size() > m_IndexedParticles) {
        // A fan of six triangles over each octagon, from its first corner; kept from frame to frame.
        m_IndexedParticles = std::max(m_Upload.size(), m_IndexedParticles * 2);
        std::vector<uint32_t> indices;
        indices.reserve(m_IndexedParticles * IndicesPerParticle);
        for (uint32_t p = 0; p < m_IndexedParticles; ++p)
            for (uint32_t t = 1; t + 1 < CornersPerParticle; ++t)
                for (uint32_t corner : {0u, t, t + 1}) indices.push_back(p * CornersPerParticle + corner);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_Indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(uint32_t), indices.data(), GL_STATIC_DRAW);
    }

    MarkSoft(camera);
    for (Variant* v : {&m_Plain, &m_Soft}) {
        v->program.Use();
        glUniformMatrix4fv(v->viewProjection, 1, GL_FALSE, &camera.viewProjection[0][0]);
        glUniform3f(v->right, camera.right.x, camera.right.y, camera.right.z);
        glUniform3f(v->up, camera.up.x, camera.up.y, camera.up.z);
        glUniform3f(v->forward, camera.forward.x, camera.forward.y, camera.forward.z);
    }
    glUniform1i(m_Depth, 0); // the soft program is the one in use
    glUniform3f(m_Planes, camera.nearPlane, camera.farPlane, Softness);
    glUniform1f(m_DepthScale, camera.depthTextureScale);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, camera.depthTexture);

    glVertexAttribPointer(ACentreSize, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                          reinterpret_cast<void*>(offsetof(ParticleInstance, centreSize)));
    glVertexAttribPointer(AColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ParticleInstance),
                          reinterpret_cast<void*>(offsetof(ParticleInstance, color)));
    glVertexAttribPointer(AFlags, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ParticleInstance),
                          reinterpret_cast<void*>(offsetof(ParticleInstance, flags)));
    glVertexAttribPointer(AStreak, 3, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                          reinterpret_cast<void*>(offsetof(ParticleInstance, streak)));

    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    // The depth buffer hides particles behind geometry; the depth texture, when there is one, fades
    // them out where they come close to it.
    // Runs of particles alike drawn in their order, so covering smoke still blends as it did.
    for (size_t i = 0; i < m_Upload.size();) {
        size_t j = i + 1;
        while (j < m_Upload.size() && m_SoftFlags[j] == m_SoftFlags[i]) ++j;
        (m_SoftFlags[i] ? m_Soft : m_Plain).program.Use();
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>((j - i) * IndicesPerParticle), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(i * IndicesPerParticle * sizeof(uint32_t)));
        stats.drawCalls += 1;
        if (m_SoftFlags[i]) stats.softParticles += static_cast<int>(j - i);
        i = j;
    }
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    stats.particles += static_cast<int>(m_Upload.size());
}

} // namespace engine::gl
