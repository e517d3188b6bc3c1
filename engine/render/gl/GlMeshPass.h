#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/MeshBuilder.h"
#include "engine/render/gl/GlFrame.h"
#include "engine/render/gl/GlProgram.h"

namespace engine {
class MeshRenderer;
class Scene;
} // namespace engine

namespace engine::gl {

// A mesh built once per distinct primitive list and kept on the GPU.
struct GpuMesh {
    uint32_t id = 0;
    std::vector<Primitive> primitives; // the key, compared on hash collisions
    std::vector<SubMesh> subMeshes;
    GLuint vao = 0, vertexBuffer = 0, indexBuffer = 0;
    Vector3 boundsCenter{0};
    float boundsRadius = 0;
};

// Draws the scene's mesh renderers: renderers that share a primitive list share one GPU mesh, and
// every material slot of a mesh is one instanced draw for all its visible copies (so 200 bullets
// cost one call). Opaque draws go near to far, transparent materials after them, far to near.
class GlMeshPass {
public:
    GlMeshPass();
    ~GlMeshPass();

    // Collects this frame's renderers and their world placement.
    void Gather(Scene& scene);
    void DrawOpaque(const CameraFrame& camera, const Lighting& lighting, RenderStats& stats);
    void DrawTransparent(const CameraFrame& camera, const Lighting& lighting, RenderStats& stats);
    // The opaque meshes into the depth buffer only.
    void DrawDepth(const CameraFrame& camera, RenderStats& stats);
    // Balls around every shape DrawDepth draws for `camera` (whole renderers, so a little more).
    void DepthBounds(const CameraFrame& camera, std::vector<Sphere>& out) const;
    size_t CachedMeshCount() const { return m_MeshCount; }

private:
    struct Item {
        const GpuMesh* mesh;
        MeshRenderer* renderer;
        Matrix4 model;
        Vector3 centre;
        float radius;
        unsigned layerBit;
        bool mirrored;
    };
    // One instance as the vertex shader reads it: the model matrix's three rows, the colour, the
    // emission with the smoothness (negative: unlit), and how soft its edges are.
    struct Instance {
        Vector4 row0, row1, row2;
        Vector4 color;
        Vector4 emission;
        float softEdges;
    };
    struct Entry {
        uint64_t key; // mesh, slot and mirroring; equal keys draw together
        float distance;
        Instance instance;
    };

    // The entries of one draw, [first, end), and the distance of the nearest.
    struct Run {
        uint32_t first, end;
        float nearest;
    };

    const GpuMesh* MeshFor(MeshRenderer& renderer);
    const GpuMesh* BuildOrFind(MeshRenderer& renderer);
    void Collect(const CameraFrame& camera, bool transparent);
    // Without lighting: depth only.
    void Draw(const CameraFrame& camera, const Lighting* lighting, RenderStats& stats, bool transparent);

    GlProgram m_Program;
    struct Uniforms {
        GLint viewProjection, cameraPosition, lightDirection, lightColor, ambient, horizon, skyTop, fog, rim;
    } u{};
    GlProgram m_DepthProgram;
    GLint m_DepthViewProjection = -1;
    GLuint m_InstanceBuffer = 0;
    size_t m_InstanceCapacity = 0;
    std::unordered_map<uint64_t, std::vector<std::unique_ptr<GpuMesh>>> m_Meshes;
    std::vector<const GpuMesh*> m_MeshById;
    std::unordered_map<const MeshRenderer*, const GpuMesh*> m_ByRenderer;
    size_t m_MeshCount = 0;
    int m_Occluded = 0; // of the renderers the last Collect looked at

    std::vector<MeshRenderer*> m_Renderers;
    std::vector<Item> m_Items;
    std::vector<Entry> m_Entries, m_Sorted;
    std::vector<Run> m_Runs;
    std::vector<Instance> m_Upload;
};

} // namespace engine::gl
