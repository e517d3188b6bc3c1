/*
 * Builds meshes from primitive descriptions and checks their geometry by general properties
 * instead of stored vertex lists. Make describes one primitive, and ExpectOutwardFaces tests the
 * winding and normals of a convex mesh against a point inside it, often the one Centroid returns.
 * The tests cover size and orientation of each listed shape, flat against smooth shading,
 * placement with mirroring and material slots, and the hash and equality of primitive lists.
 */
#include <gtest/gtest.h>

#include "engine/render/MeshBuilder.h"

using namespace engine;

namespace {
Primitive Make(PrimitiveShape shape, int segments = 12) {
    Primitive p;
    p.shape = shape;
    p.segments = segments;
    return p;
}

// The plain average of the vertices need not be the exact centre, as repeated corners weigh more.
// For a convex solid it still lies inside, which is all the outward test needs.
Vector3 Centroid(const MeshData& m) {
    Vector3 sum(0);
    for (auto& v : m.vertices) sum += v.position;
    return sum / static_cast<float>(m.vertices.size());
}

// Every shape is convex and centred, so each face must face away from the centre and each corner
// normal must lean the same way as its face.
void ExpectOutwardFaces(const MeshData& m, Vector3 centre, const char* what) {
    // Faults are counted and reported once per mesh; a single triangle can add up to four, one for
    // its face and one for each corner.
    int bad = 0;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        const MeshVertex& a = m.vertices[m.indices[i]];
        const MeshVertex& b = m.vertices[m.indices[i + 1]];
        const MeshVertex& c = m.vertices[m.indices[i + 2]];
        // The cross product points to the side from which the corners run in the mesh's winding
        // order, so a triangle wound the wrong way gives an inward vector. A triangle without area
        // gives zero and counts as bad too.
        Vector3 face = glm::cross(b.position - a.position, c.position - a.position);
        Vector3 mid = (a.position + b.position + c.position) / 3.0f;
        if (glm::dot(face, mid - centre) <= 0) ++bad;
        for (const MeshVertex* v : {&a, &b, &c})
            if (glm::dot(v->normal, face) <= 0) ++bad;
    }
    EXPECT_EQ(bad, 0) << what;
}
} // namespace

TEST(MeshBuilder, EveryShapeFitsTheUnitCubeWithOutwardFaces) {
    struct Case {
        PrimitiveShape shape;
        int segments;
        const char* name;
    } cases[] = {
        {PrimitiveShape::Box, 12, "box"},          {PrimitiveShape::Wedge, 12, "wedge"},
        {PrimitiveShape::Cylinder, 8, "cylinder"}, {PrimitiveShape::Cylinder, 32, "smooth cylinder"},
        {PrimitiveShape::Cone, 8, "cone"},         {PrimitiveShape::Cone, 32, "smooth cone"},
        {PrimitiveShape::Sphere, 8, "sphere"},     {PrimitiveShape::Sphere, 48, "smooth sphere"},
        {PrimitiveShape::Capsule, 10, "capsule"},  {PrimitiveShape::Capsule, 32, "smooth capsule"},
    };
    for (const Case& c : cases) {
        MeshData m = BuildMesh({Make(c.shape, c.segments)});
        ASSERT_GT(m.TriangleCount(), 0u) << c.name;
        // Starts inside out, so that the first vertex sets both corners of the box.
        Vector3 lo(1e9f), hi(-1e9f);
        for (auto& v : m.vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
            EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f) << c.name;
        }
        EXPECT_NEAR(hi.y - lo.y, 1.0f, 1e-4f) << c.name << " is one unit tall";
        EXPECT_LE(hi.x - lo.x, 1.0f + 1e-4f) << c.name;
        // With few segments a round shape may fall short of the full width, so a little less than
        // one unit is accepted, while the height must be exact.
        EXPECT_GT(hi.x - lo.x, 0.9f) << c.name;
        ExpectOutwardFaces(m, Centroid(m), c.name);
    }
}

TEST(MeshBuilder, RoundShapesTurnSmoothAtManySegmentsOrWhenAsked) {
    // Flat faces repeat no corner between neighbouring faces; smooth ones share them.
    MeshData flat = BuildMesh({Make(PrimitiveShape::Sphere, 16)});
    // Nothing asks for smoothing here: 24 segments are enough to turn it on, while the 16 above
    // stay flat.
    MeshData smooth = BuildMesh({Make(PrimitiveShape::Sphere, 24)});
    Primitive asked = Make(PrimitiveShape::Sphere, 12);
    asked.smooth = true;
    MeshData few = BuildMesh({asked});
    // Flat shading needs separate corners for each face, so there must be more than one vertex for
    // every two indices. Shared corners push the smooth meshes below one for every four.
    EXPECT_GT(flat.vertices.size() * 2, flat.indices.size()) << "flat: about one corner per index";
    EXPECT_LT(smooth.vertices.size() * 4, smooth.indices.size()) << "smooth: corners shared";
    EXPECT_LT(few.vertices.size() * 4, few.indices.size()) << "smooth at 12 segments when asked";
    EXPECT_EQ(few.indices.size(), BuildMesh({Make(PrimitiveShape::Sphere, 12)}).indices.size())
        << "the same triangles, only shaded differently";
}

TEST(MeshBuilder, PlacementScaleMirroringAndSlotsShapeTheMesh) {
    Primitive body = Make(PrimitiveShape::Box);
    body.scale = {2, 1, 4};
    body.position = {0, 0, 1};
    body.material = 1;
    Primitive wing = Make(PrimitiveShape::Wedge);
    wing.scale = {-3, 0.2f, 1}; // a mirrored wing must not turn inside out
    wing.position = {-2.5f, 0, 0};
    wing.rotation = {0, 90, 0};
    wing.material = 0;
    MeshData m = BuildMesh({body, wing});
    ASSERT_EQ(m.subMeshes.size(), 2u);
    // Submeshes come in order of material slot, not of the list: the wing was given second but
    // uses slot 0, so it is first.
    EXPECT_EQ(m.subMeshes[0].material, 0);
    EXPECT_EQ(m.subMeshes[1].material, 1);
    // A box has 6 faces of 2 triangles with 3 indices each, which makes 36.
    EXPECT_EQ(m.subMeshes[1].indexCount, 36u);
    // The index ranges follow one another without a gap.
    EXPECT_EQ(m.subMeshes[0].firstIndex + m.subMeshes[0].indexCount, m.subMeshes[1].firstIndex);

    // The body's box alone: its faces point away from its own centre.
    MeshData boxOnly = BuildMesh({body});
    // The check needs one convex solid, so the box is built without the wing. Its centre is simply
    // its position.
    ExpectOutwardFaces(boxOnly, {0, 0, 1}, "placed box");
    Vector3 hi(-1e9f);
    for (auto& v : boxOnly.vertices) hi = glm::max(hi, v.position);
    // Along z the box is 4 long around 1, so it ends at 1 + 2 = 3; along x it is 2 wide around 0
    // and ends at 1.
    EXPECT_NEAR(hi.z, 3.0f, 1e-5f);
    EXPECT_NEAR(hi.x, 1.0f, 1e-5f);

    Primitive mirrored = wing;
    mirrored.position = {0, 0, 0};
    MeshData mirroredMesh = BuildMesh({mirrored});
    // One negative scale factor reverses the winding of each triangle, so the builder has to turn
    // them back for this to pass.
    ExpectOutwardFaces(mirroredMesh, Centroid(mirroredMesh), "mirrored wedge");

    // The bounds enclose every corner.
    for (auto& v : m.vertices) EXPECT_LE(glm::length(v.position - m.boundsCenter), m.boundsRadius + 1e-4f);
}

TEST(MeshBuilder, HashAndEqualityFollowTheShape) {
    std::vector<Primitive> a{Make(PrimitiveShape::Box), Make(PrimitiveShape::Sphere)};
    std::vector<Primitive> b = a;
    EXPECT_EQ(HashPrimitives(a), HashPrimitives(b));
    EXPECT_TRUE(SamePrimitives(a, b));
    b[1].material = 2;
    EXPECT_NE(HashPrimitives(a), HashPrimitives(b));
    EXPECT_FALSE(SamePrimitives(a, b));
    // Starting again from a each time leaves one difference per comparison, so a field that is
    // ignored cannot hide behind another.
    b = a;
    b[0].scale.y = 2;
    EXPECT_FALSE(SamePrimitives(a, b));
    b = a;
    b[1].smooth = true;
    EXPECT_NE(HashPrimitives(a), HashPrimitives(b)) << "smooth shading is another mesh";
    EXPECT_FALSE(SamePrimitives(a, b));
    // An empty list is valid input and gives a mesh without vertices.
    EXPECT_TRUE(BuildMesh({}).vertices.empty());
}
