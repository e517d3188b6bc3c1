#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

struct MeshVertex {
    Vector3 position;
    Vector3 normal;
    bool operator==(const MeshVertex&) const = default;
};

// The triangles of one material slot, a range of the mesh's indices.
struct SubMesh {
    int material = 0;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    Vector3 boundsCenter{0}; // of this slot's triangles alone, for drawing near slots first
};

// Geometry built from a list of primitives, ready for a GPU buffer. Triangles are wound so that
// cross(b - a, c - a) points out of the surface.
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<SubMesh> subMeshes; // ordered by material slot
    Vector3 boundsCenter{0};
    float boundsRadius = 0;
    size_t TriangleCount() const { return indices.size() / 3; }
};

// Builds the low-poly mesh of a renderer's primitives: flat faces, except round shapes with 24 or
// more segments or marked smooth, which are shaded smooth (a planet should not look cut from paper).
MeshData BuildMesh(const std::vector<Primitive>& primitives);

// A hash of everything that shapes the mesh, so equal primitive lists share one GPU mesh.
uint64_t HashPrimitives(const std::vector<Primitive>& primitives);
bool SamePrimitives(const std::vector<Primitive>& a, const std::vector<Primitive>& b);

} // namespace engine
