/*
 * Turns the scene's mesh renderers into instanced GL draws. Gather comes first in a frame: it
 * finds or builds a GPU mesh for each enabled renderer and stores its placement in m_Items. The
 * three public draw methods all go through Draw, which has Collect refill m_Entries for one camera
 * and one kind of material, uploads those instances to a shared buffer and issues one call per run
 * of equal keys. m_Items holds raw renderer pointers, so the renderers must outlive the draws that
 * follow Gather. GPU meshes stay until the destructor, which is why the caches can hold plain
 * pointers to them.
 */
#include "engine/render/gl/GlMeshPass.h"

#include <algorithm>
#include <cstddef>

#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine::gl {
namespace {

// Shared by both programs and by the vertex arrays. The per-instance slots, ARow0 to ASoftEdges,
// must stay consecutive because BuildOrFind loops over that range.
enum Slot : GLuint {
    APosition = 0, ANormal = 1, ARow0 = 2, ARow1 = 3, ARow2 = 4, AColor = 5, AEmission = 6, ASoftEdges = 7
};

// Lit per vertex: the models are low-poly with flat faces, so per-vertex light looks the same as
// per-pixel light while the fragment shader stays a copy, which keeps fill-rate-bound GPUs (and
// software renderers) fast at phone resolutions.
const char* VertexShader = R"(
in vec3 aPosition;
in vec3 aNormal;
in vec4 aRow0;
in vec4 aRow1;
in vec4 aRow2;
in vec4 aColor;
in vec4 aEmission;
in float aSoftEdges;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uHorizon;
uniform vec3 uSkyTop;
uniform vec4 uFog; // start, 1 / (end - start), density, on
uniform float uRim;
out vec4 vColor;
void main() {
    vec4 p = vec4(aPosition, 1.0);
    vec3 world = vec3(dot(aRow0, p), dot(aRow1, p), dot(aRow2, p));
    gl_Position = uViewProjection * vec4(world, 1.0);
    vec3 color;
    float alpha = aColor.a;
    if (aEmission.a < 0.0) {
        color = aColor.rgb + aEmission.rgb;
    } else {
        // Normals go through the inverse transpose; for rotation times scale that is the matrix
        // itself applied to the normal divided by each axis's squared scale.
        vec3 c0 = vec3(aRow0.x, aRow1.x, aRow2.x);
        vec3 c1 = vec3(aRow0.y, aRow1.y, aRow2.y);
        vec3 c2 = vec3(aRow0.z, aRow1.z, aRow2.z);
        vec3 m = aNormal / max(vec3(dot(c0, c0), dot(c1, c1), dot(c2, c2)), vec3(1e-12));
        vec3 n = normalize(c0 * m.x + c1 * m.y + c2 * m.z);
        vec3 v = normalize(uCameraPosition - world);
        vec3 l = -uLightDirection;
        // A little wrap keeps the shaded side soft, as low-poly art likes it.
        float ndl = max((dot(n, l) + 0.2) / 1.2, 0.0);
        vec3 ambient = uAmbient * mix(vec3(0.8), uSkyTop / max(max(uSkyTop.r, uSkyTop.g), max(uSkyTop.b, 0.01)) * 1.1,
                                      n.y * 0.5 + 0.5);
        color = aColor.rgb * (ambient + uLightColor * ndl);
        float smoothness = aEmission.a;
        vec3 h = normalize(l + v);
        float specular = pow(max(dot(n, h), 0.0), 4.0 + 160.0 * smoothness * smoothness) * smoothness;
        color += uLightColor * specular * 0.6 * step(0.0, dot(n, l));
        // Sky light on the edges: the glow of a planet's limb, the bright rims of clouds.
        float fresnel = pow(1.0 - max(dot(n, v), 0.0), 3.0);
        color += uHorizon * fresnel * uRim * (0.3 + 0.7 * ndl);
        color += aEmission.rgb;
        if (aSoftEdges > 0.0) alpha *= pow(abs(dot(n, v)), aSoftEdges);
    }
    if (uFog.w > 0.5) {
        float f = clamp((distance(uCameraPosition, world) - uFog.x) * uFog.y, 0.0, 1.0) * uFog.z;
        color = mix(color, uHorizon, f);
    }
    vColor = vec4(color, alpha);
}
)";

const char* FragmentShader = R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// The depth texture's pass: placement only.
const char* DepthVertexShader = R"(
in vec3 aPosition;
in vec4 aRow0;
in vec4 aRow1;
in vec4 aRow2;
uniform mat4 uViewProjection;
void main() {
    vec4 p = vec4(aPosition, 1.0);
    gl_Position = uViewProjection * vec4(dot(aRow0, p), dot(aRow1, p), dot(aRow2, p), 1.0);
}
)";
const char* DepthFragmentShader = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

Vector4 ToVec(const Color& c) { return {c.r, c.g, c.b, c.a}; }

} // namespace

GlMeshPass::GlMeshPass() {
    // Attribute numbers are tied to names here, and the depth program below uses the same numbers,
    // so one vertex array per mesh serves both programs.
    m_Program.Build("mesh", VertexShader, FragmentShader,
                    {{APosition, "aPosition"}, {ANormal, "aNormal"}, {ARow0, "aRow0"}, {ARow1, "aRow1"},
                     {ARow2, "aRow2"}, {AColor, "aColor"}, {AEmission, "aEmission"},
                     {ASoftEdges, "aSoftEdges"}});
    u.viewProjection = m_Program.Uniform("uViewProjection");
    u.cameraPosition = m_Program.Uniform("uCameraPosition");
    u.lightDirection = m_Program.Uniform("uLightDirection");
    u.lightColor = m_Program.Uniform("uLightColor");
    u.ambient = m_Program.Uniform("uAmbient");
    u.horizon = m_Program.Uniform("uHorizon");
    u.skyTop = m_Program.Uniform("uSkyTop");
    u.fog = m_Program.Uniform("uFog");
    u.rim = m_Program.Uniform("uRim");
    m_DepthProgram.Build("mesh depth", DepthVertexShader, DepthFragmentShader,
                         {{APosition, "aPosition"}, {ARow0, "aRow0"}, {ARow1, "aRow1"}, {ARow2, "aRow2"}});
    m_DepthViewProjection = m_DepthProgram.Uniform("uViewProjection");
    glGenBuffers(1, &m_InstanceBuffer);
    m_MeshById.push_back(nullptr); // ids start at 1
}

GlMeshPass::~GlMeshPass() {
    // A mesh without submeshes never got GL objects; its names are still 0, which glDelete calls
    // ignore.
    for (auto& [hash, list] : m_Meshes)
        for (auto& m : list) {
            glDeleteVertexArrays(1, &m->vao);
            glDeleteBuffers(1, &m->vertexBuffer);
            glDeleteBuffers(1, &m->indexBuffer);
        }
    glDeleteBuffers(1, &m_InstanceBuffer);
}

// Returns null when there is nothing to draw, either because the list is empty or because it built
// no submeshes. The pointer stays good for the life of the pass.
const GpuMesh* GlMeshPass::MeshFor(MeshRenderer& renderer) {
    if (renderer.primitives.empty()) return nullptr;
    // Last frame's mesh, if the primitives still match: comparing them is far cheaper than hashing
    // every renderer's list again (the scenery alone has hundreds).
    auto known = m_ByRenderer.find(&renderer);
    // The address alone proves nothing, since the renderer may have changed its primitives or be a
    // new one at an old address. A mismatch falls through to the hash lookup and overwrites the
    // entry.
    if (known != m_ByRenderer.end() && SamePrimitives(known->second->primitives, renderer.primitives))
        return known->second->subMeshes.empty() ? nullptr : known->second;
    const GpuMesh* m = BuildOrFind(renderer);
    // Remembered even when the mesh came out empty, so a renderer that yields nothing is not
    // hashed again each frame.
    m_ByRenderer[&renderer] = m;
    return m->subMeshes.empty() ? nullptr : m;
}

// Looks the list up by hash, then by full comparison, so two different lists with the same hash
// sit side by side in one bucket. Builds and registers a new mesh only when no equal one exists.
const GpuMesh* GlMeshPass::BuildOrFind(MeshRenderer& renderer) {
    uint64_t hash = HashPrimitives(renderer.primitives);
    auto& list = m_Meshes[hash];
    for (auto& m : list)
        if (SamePrimitives(m->primitives, renderer.primitives)) return m.get();

    auto mesh = std::make_unique<GpuMesh>();
    MeshData data = BuildMesh(renderer.primitives);
    // The id is the mesh's index in m_MeshById, so the push_back further down must happen exactly
    // once per mesh, with no other push in between. Draw relies on it to get from key to mesh.
    mesh->id = static_cast<uint32_t>(m_MeshById.size());
    mesh->primitives = renderer.primitives;
    mesh->subMeshes = data.subMeshes;
    mesh->boundsCenter = data.boundsCenter;
    mesh->boundsRadius = data.boundsRadius;
    // An empty mesh skips the GL work but is still registered below, so the next equal list finds
    // it instead of building again.
    if (!data.subMeshes.empty()) {
        glGenVertexArrays(1, &mesh->vao);
        glBindVertexArray(mesh->vao);
        glGenBuffers(1, &mesh->vertexBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, mesh->vertexBuffer);
        glBufferData(GL_ARRAY_BUFFER, data.vertices.size() * sizeof(MeshVertex), data.vertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(APosition);
        glVertexAttribPointer(APosition, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(ANormal);
        glVertexAttribPointer(ANormal, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        glGenBuffers(1, &mesh->indexBuffer);
        // The vertex array records the index buffer binding, so this must happen while the mesh's
        // array is bound. Draw then only binds the array.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh->indexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, data.indices.size() * sizeof(uint32_t), data.indices.data(),
                     GL_STATIC_DRAW);
        // Only the enabling and the once-per-instance step are fixed here. The pointers are set in
        // Draw, because their offsets change with every run.
        for (GLuint a = ARow0; a <= ASoftEdges; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
        glBindVertexArray(0);
    }
    // Taken before the move below empties the unique_ptr. The mesh itself stays put when the
    // bucket vector or the map grows.
    m_MeshById.push_back(mesh.get());
    ++m_MeshCount;
    list.push_back(std::move(mesh));
    return list.back().get();
}

// Must run before the frame's draws and before DepthBounds, which all read m_Items. Culling is
// left to them, as it depends on the camera.
void GlMeshPass::Gather(Scene& scene) {
    m_Renderers.clear();
    m_Items.clear();
    for (auto& root : scene.Roots()) root->GetComponentsInChildren<MeshRenderer>(m_Renderers, false);
    // Renderers gone stay listed under their address until the list outgrows the scene; a new
    // renderer at an old address is checked against the primitives like any other.
    if (m_ByRenderer.size() > 2 * m_Renderers.size() + 1024) m_ByRenderer.clear();
    // Renderers come in hierarchy order, so siblings (the scenery's hundreds of pieces) share the
    // parent's placement, worked out once.
    const Transform* lastParent = nullptr;
    Matrix4 parentMatrix{1};
    for (MeshRenderer* r : m_Renderers) {
        if (!r->enabled()) continue;
        const GpuMesh* mesh = MeshFor(*r);
        if (!mesh) continue;
        Item item;
        item.mesh = mesh;
        item.renderer = r;
        const Transform& t = r->transform();
        if (const Transform* parent = t.parent()) {
            // parentMatrix belongs to lastParent only, so both change together. Children of one
            // parent that are not neighbours in the list just cost a recomputation.
            if (parent != lastParent) {
                lastParent = parent;
                parentMatrix = parent->localToWorldMatrix();
            }
            // Scale acts on the vertex first, then rotation, then translation, then the parent's
            // placement.
            item.model = parentMatrix * (glm::translate(Matrix4(1.0f), t.localPosition()) *
                                         glm::mat4_cast(t.localRotation()) * glm::scale(Matrix4(1.0f), t.localScale()));
        } else {
            item.model = t.localToWorldMatrix();
        }
        item.centre = Vector3(item.model * Vector4(mesh->boundsCenter, 1));
        // The columns' lengths are the scales along the mesh's axes, and the largest stretches the
        // bounding ball: radius 2 under scale (1, 3, 2) becomes 6.
        float sx = glm::length(Vector3(item.model[0])), sy = glm::length(Vector3(item.model[1])),
              sz = glm::length(Vector3(item.model[2]));
        item.radius = mesh->boundsRadius * std::max(sx, std::max(sy, sz));
        // The mask keeps the shift within 32 bits; a layer of 33 would share the bit of layer 1.
        item.layerBit = 1u << (r->gameObject().layer & 31);
        // An odd number of negative scales turns the winding round: (-1, 1, 1) has determinant -1,
        // while (-1, -1, 1) has +1 and is a plain rotation.
        item.mirrored = glm::determinant(glm::mat3(item.model)) < 0;
        m_Items.push_back(item);
    }
}

// Leaves m_Entries in drawing order with one entry per visible submesh of the wanted kind. Each
// call overwrites the last result, so the entries must be used before the next pass collects.
void GlMeshPass::Collect(const CameraFrame& camera, bool transparent) {
    m_Entries.clear();
    m_Occluded = 0;
    static const Material fallback;
    for (const Item& item : m_Items) {
        if (!(item.layerBit & camera.cullingMask)) continue;
        if (!camera.Sees(item.centre, item.radius)) continue;
        // Islands and clouds past the sea's horizon: their pixels would all fail the depth test,
        // after a software renderer had set up and binned every one of their triangles.
        if (camera.Hidden(item.centre, item.radius)) {
            ++m_Occluded;
            continue;
        }
        // Depth along the view axis, not the straight-line distance; all slots of a transparent
        // renderer share this value.
        float distance = glm::dot(item.centre - camera.position, camera.forward);
        const Matrix4& m = item.model;
        for (size_t s = 0; s < item.mesh->subMeshes.size(); ++s) {
            const SubMesh& sub = item.mesh->subMeshes[s];
            const Material* mat = item.renderer->GetMaterial(static_cast<size_t>(sub.material));
            if (!mat) mat = &fallback;
            // Each slot is sorted into a pass by its own material, so one renderer can appear in
            // both the opaque and the transparent pass.
            bool isTransparent = mat->color.a < 0.999f;
            if (isTransparent != transparent) continue;
            // Only the transparent pass gets here with such an alpha; practically invisible slots
            // are dropped.
            if (mat->color.a <= 0.001f) continue;
            Entry e;
            // Bit 0 is mirroring, bits 1 to 19 the slot, and the mesh id starts at bit 20. Mesh 3,
            // slot 2, mirrored gives 3 * 1048576 + 4 + 1 = 3145733. A slot must stay below 524288
            // or it would run into the id, and Draw must unpack with the same shifts.
            e.key = (static_cast<uint64_t>(item.mesh->id) << 20) | (static_cast<uint64_t>(s) << 1) |
                    (item.mirrored ? 1u : 0u);
            // An opaque slot is placed by its own middle, so an island's hill draws before its beach.
            e.distance = transparent ? distance
                                     : glm::dot(Vector3(m * Vector4(sub.boundsCenter, 1)) - camera.position,
                                                camera.forward);
            // GLM indexes column first, so a row is gathered across the four columns, with the
            // translation last. The shader rebuilds the world position as three dot products.
            e.instance.row0 = {m[0][0], m[1][0], m[2][0], m[3][0]};
            e.instance.row1 = {m[0][1], m[1][1], m[2][1], m[3][1]};
            e.instance.row2 = {m[0][2], m[1][2], m[2][2], m[3][2]};
            e.instance.color = ToVec(mat->color);
            // Smoothness is clamped to 0..1, so a negative fourth component can only mean unlit,
            // which is what the shader tests.
            e.instance.emission = {mat->emission.r, mat->emission.g, mat->emission.b,
                                   mat->unlit ? -1.0f : math::Clamp01(mat->smoothness)};
            e.instance.softEdges = std::max(mat->softEdges, 0.0f);
            m_Entries.push_back(e);
        }
    }
    // The stable sort keeps equal distances in gathering order, so the slots of one renderer stay
    // in slot order.
    if (transparent) {
        // Far to near; neighbours of the same kind still share a draw.
        std::stable_sort(m_Entries.begin(), m_Entries.end(),
                         [](const Entry& a, const Entry& b) { return a.distance > b.distance; });
    } else {
        // Grouping by key puts all copies of a slot together, and the nearest copy comes first, so
        // a run's first entry gives its distance.
        std::sort(m_Entries.begin(), m_Entries.end(), [](const Entry& a, const Entry& b) {
            return a.key != b.key ? a.key < b.key : a.distance < b.distance;
        });
        // Draws go near to far, each placed by its nearest copy: the depth test then turns away
        // the pixels of whatever lies behind (the sea under islands and aircraft) before they are
        // shaded and written, and fill is what a software renderer spends its frame on.
        m_Runs.clear();
        for (size_t i = 0; i < m_Entries.size();) {
            size_t j = i + 1;
            while (j < m_Entries.size() && m_Entries[j].key == m_Entries[i].key) ++j;
            m_Runs.push_back({static_cast<uint32_t>(i), static_cast<uint32_t>(j), m_Entries[i].distance});
            i = j;
        }
        // Ties fall back to the start index, which is unique to each run, so the order is fully
        // determined.
        std::sort(m_Runs.begin(), m_Runs.end(), [](const Run& a, const Run& b) {
            return a.nearest != b.nearest ? a.nearest < b.nearest : a.first < b.first;
        });
        // Whole runs are copied in their new order: [0, 3) at distance 40 and [3, 4) at 5 give
        // entries 3, 0, 1, 2. The swap keeps both vectors' storage for the next call.
        m_Sorted.clear();
        for (const Run& r : m_Runs) m_Sorted.insert(m_Sorted.end(), m_Entries.begin() + r.first, m_Entries.begin() + r.end);
        m_Entries.swap(m_Sorted);
    }
}

// A null lighting selects the depth program; everything else is the same path, so depth and colour
// passes place their vertices from the same instance data.
void GlMeshPass::Draw(const CameraFrame& camera, const Lighting* lighting, RenderStats& stats, bool transparent) {
    Collect(camera, transparent);
    // Counted in the lit opaque pass alone, or the depth and transparent passes would add the same
    // renderers again.
    if (lighting && !transparent) stats.occluded += m_Occluded;
    if (m_Entries.empty()) return;
    m_Upload.clear();
    for (const Entry& e : m_Entries) m_Upload.push_back(e.instance);
    glBindBuffer(GL_ARRAY_BUFFER, m_InstanceBuffer);
    size_t bytes = m_Upload.size() * sizeof(Instance);
    // Grows at least twofold and never shrinks: from 1000 bytes, a need of 1100 gives 2000.
    if (bytes > m_InstanceCapacity) m_InstanceCapacity = std::max(bytes, m_InstanceCapacity * 2);
    glBufferData(GL_ARRAY_BUFFER, m_InstanceCapacity, nullptr, GL_STREAM_DRAW); // a fresh buffer each use
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, m_Upload.data());

    if (!lighting) {
        m_DepthProgram.Use();
        glUniformMatrix4fv(m_DepthViewProjection, 1, GL_FALSE, &camera.viewProjection[0][0]);
    } else {
        const Lighting& l = *lighting;
        m_Program.Use();
        glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, &camera.viewProjection[0][0]);
        glUniform3f(u.cameraPosition, camera.position.x, camera.position.y, camera.position.z);
        glUniform3f(u.lightDirection, l.lightDirection.x, l.lightDirection.y, l.lightDirection.z);
        glUniform3f(u.lightColor, l.lightColor.x, l.lightColor.y, l.lightColor.z);
        glUniform3f(u.ambient, l.ambient.x, l.ambient.y, l.ambient.z);
        glUniform3f(u.horizon, l.skyHorizon.x, l.skyHorizon.y, l.skyHorizon.z);
        glUniform3f(u.skyTop, l.skyTop.x, l.skyTop.y, l.skyTop.z);
        // The floor keeps the division finite when start and end coincide. With fog from 100 to
        // 300 the factor is 0.005, so a vertex 200 away is half way in, before density.
        float span = std::max(l.fogEnd - l.fogStart, 1e-3f);
        glUniform4f(u.fog, l.fogStart, 1.0f / span, math::Clamp01(l.fogDensity), l.fog ? 1.0f : 0.0f);
        glUniform1f(u.rim, l.rim);
    }

    if (transparent) {
        glEnable(GL_BLEND);
        // Alpha has its own factors so that coverage adds up in the target: 0.5 drawn over 0.5
        // gives 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Still depth tested, but not written, so a transparent surface does not block one drawn
        // after it.
        glDepthMask(GL_FALSE);
    }
    size_t i = 0;
    // Only neighbours merge. Opaque entries are grouped by key already, but transparent ones in
    // the order A, B, A take three draws, because joining the two As would break the far-to-near
    // order.
    while (i < m_Entries.size()) {
        size_t j = i + 1;
        while (j < m_Entries.size() && m_Entries[j].key == m_Entries[i].key) ++j;
        uint64_t key = m_Entries[i].key;
        const GpuMesh* mesh = m_MeshById[key >> 20];
        const SubMesh& sub = mesh->subMeshes[(key >> 1) & 0x7ffff];
        glFrontFace((key & 1) ? GL_CCW : GL_CW); // our faces look clockwise on screen unless mirrored
        glBindVertexArray(mesh->vao);
        // glVertexAttribPointer records whichever buffer is bound here, so the binding must come
        // before the pointers.
        glBindBuffer(GL_ARRAY_BUFFER, m_InstanceBuffer);
        // Starting the pointers at the run's first entry makes it instance 0 of this draw; for i =
        // 10 they skip ten whole instances.
        const char* base = reinterpret_cast<const char*>(i * sizeof(Instance));
        glVertexAttribPointer(ARow0, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), base + offsetof(Instance, row0));
        glVertexAttribPointer(ARow1, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), base + offsetof(Instance, row1));
        glVertexAttribPointer(ARow2, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), base + offsetof(Instance, row2));
        glVertexAttribPointer(AColor, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), base + offsetof(Instance, color));
        glVertexAttribPointer(AEmission, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), base + offsetof(Instance, emission));
        glVertexAttribPointer(ASoftEdges, 1, GL_FLOAT, GL_FALSE, sizeof(Instance), base + offsetof(Instance, softEdges));
        GLsizei count = static_cast<GLsizei>(j - i);
        // The offset is in bytes, four per 32-bit index: firstIndex 36 starts at byte 144.
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(sub.indexCount), GL_UNSIGNED_INT,
                                reinterpret_cast<const void*>(static_cast<uintptr_t>(sub.firstIndex) * 4), count);
        stats.drawCalls += 1;
        // Counts every copy: 36 indices drawn 200 times add 2400 triangles.
        stats.triangles += static_cast<int>(sub.indexCount / 3) * count;
        stats.meshInstances += count;
        i = j;
    }
    glBindVertexArray(0);
    // Puts back the winding the last run may have changed; a mirrored run would otherwise leak
    // into later drawing.
    glFrontFace(GL_CW);
    if (transparent) {
        glDisable(GL_BLEND);
        // Depth writes must come back on, since a switched-off mask also stops glClear from
        // clearing the depth buffer.
        glDepthMask(GL_TRUE);
    }
}

void GlMeshPass::DrawOpaque(const CameraFrame& camera, const Lighting& lighting, RenderStats& stats) {
    Draw(camera, &lighting, stats, false);
}

void GlMeshPass::DrawTransparent(const CameraFrame& camera, const Lighting& lighting, RenderStats& stats) {
    Draw(camera, &lighting, stats, true);
}

void GlMeshPass::DrawDepth(const CameraFrame& camera, RenderStats& stats) { Draw(camera, nullptr, stats, false); }

// Tests layer and view like Collect but skips the horizon and material tests, so it may list balls
// for shapes that DrawDepth leaves out. Whatever was in the output list is discarded.
void GlMeshPass::DepthBounds(const CameraFrame& camera, std::vector<Sphere>& out) const {
    out.clear();
    for (const Item& item : m_Items)
        if ((item.layerBit & camera.cullingMask) && camera.Sees(item.centre, item.radius))
            out.push_back({item.centre, item.radius});
}

} // namespace engine::gl
