#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace engine {
namespace {

constexpr int SmoothSegments = 24;

// Collects the triangles of one primitive in its own unit space, then places them.
class ShapeWriter {
public:
    explicit ShapeWriter(std::vector<MeshVertex>& out) : m_Out(out) {}

    // A flat triangle: one normal for the face.
    void Flat(Vector3 a, Vector3 b, Vector3 c) {
        Vector3 n = glm::cross(b - a, c - a);
        float len = glm::length(n);
        if (len < 1e-12f) return; // collapsed (cone tips, poles)
        n /= len;
        m_Out.push_back({a, n});
        m_Out.push_back({b, n});
        m_Out.push_back({c, n});
    }
    void FlatQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
        Flat(a, b, c);
        Flat(a, c, d);
    }
    // A smooth triangle with normals given per corner.
    void Smooth(MeshVertex a, MeshVertex b, MeshVertex c) {
        if (glm::length(glm::cross(b.position - a.position, c.position - a.position)) < 1e-12f) return;
        m_Out.push_back(a);
        m_Out.push_back(b);
        m_Out.push_back(c);
    }

private:
    std::vector<MeshVertex>& m_Out;
};

Vector3 Ring(float angle, float radius, float y) { return {std::sin(angle) * radius, y, std::cos(angle) * radius}; }

void Box(ShapeWriter& w) {
    const float h = 0.5f;
    Vector3 p[8];
    for (int i = 0; i < 8; ++i) p[i] = {(i & 1) ? h : -h, (i & 2) ? h : -h, (i & 4) ? h : -h};
    // Each face listed counter-clockwise seen from outside in a right-handed sense of cross().
    w.FlatQuad(p[0], p[2], p[3], p[1]); // -z
    w.FlatQuad(p[4], p[5], p[7], p[6]); // +z
    w.FlatQuad(p[0], p[4], p[6], p[2]); // -x
    w.FlatQuad(p[1], p[3], p[7], p[5]); // +x
    w.FlatQuad(p[0], p[1], p[5], p[4]); // -y
    w.FlatQuad(p[2], p[6], p[7], p[3]); // +y
}

void Wedge(ShapeWriter& w) {
    // A box whose top edge is pulled back: full bottom and back faces, a slope from the front
    // bottom edge up to the back top edge (a fin or a swept wing).
    const float h = 0.5f;
    Vector3 bfl{-h, -h, h}, bfr{h, -h, h}, bbl{-h, -h, -h}, bbr{h, -h, -h}, tbl{-h, h, -h}, tbr{h, h, -h};
    w.FlatQuad(bbl, bbr, bfr, bfl); // bottom
    w.FlatQuad(bbl, tbl, tbr, bbr); // back
    w.FlatQuad(bfl, bfr, tbr, tbl); // slope
    w.Flat(bbl, bfl, tbl);          // left side
    w.Flat(bbr, tbr, bfr);          // right side
}

void Plane(ShapeWriter& w) {
    const float h = 0.5f;
    Vector3 a{-h, 0, -h}, b{h, 0, -h}, c{h, 0, h}, d{-h, 0, h};
    w.FlatQuad(a, d, c, b); // up
    w.FlatQuad(a, b, c, d); // down: a plane is seen from both sides
}

// Cylinder and cone share the lathe: bottom radius, top radius, caps.
void Lathe(ShapeWriter& w, int segments, bool smooth, float bottomRadius, float topRadius) {
    const float h = 0.5f;
    float slope = bottomRadius - topRadius; // outward lean of the side's normal
    for (int i = 0; i < segments; ++i) {
        float a0 = 2 * math::Pi * i / segments, a1 = 2 * math::Pi * (i + 1) / segments;
        Vector3 b0 = Ring(a0, bottomRadius, -h), b1 = Ring(a1, bottomRadius, -h);
        Vector3 t0 = Ring(a0, topRadius, h), t1 = Ring(a1, topRadius, h);
        if (smooth) {
            auto n = [&](float a) { return glm::normalize(Vector3(std::sin(a), slope, std::cos(a))); };
            MeshVertex vb0{b0, n(a0)}, vb1{b1, n(a1)}, vt0{t0, n(a0)}, vt1{t1, n(a1)};
            w.Smooth(vb0, vt1, vt0);
            w.Smooth(vb0, vb1, vt1);
        } else {
            w.Flat(b0, t1, t0);
            w.Flat(b0, b1, t1);
        }
        w.Flat(Vector3(0, -h, 0), b1, b0);
        w.Flat(Vector3(0, h, 0), t0, t1);
    }
}

// An ellipsoid of horizontal radius `rx` and vertical radius `ry`; with `stretch` its two halves
// move apart along y, joined by a straight band, to make a capsule.
void Sphere(ShapeWriter& w, int segments, bool smooth, float rx, float ry, float stretch) {
    int rings = std::max(2, segments / 2);
    if (stretch > 0 && rings % 2) ++rings; // a ring at the equator, where the halves part
    auto corner = [&](int ring, int seg, float shift) {
        float theta = math::Pi * ring / rings; // from the top
        float phi = 2 * math::Pi * seg / segments;
        float st = (ring == 0 || ring == rings) ? 0.0f : std::sin(theta); // poles exactly on the axis
        float ct = ring == 0 ? 1.0f : (ring == rings ? -1.0f : std::cos(theta));
        Vector3 u{st * std::sin(phi), ct, st * std::cos(phi)};
        Vector3 p{u.x * rx, u.y * ry + shift, u.z * rx};
        return MeshVertex{p, glm::normalize(Vector3(u.x / rx, u.y / ry, u.z / rx))};
    };
    auto face = [&](MeshVertex a, MeshVertex b, MeshVertex c, MeshVertex d) {
        // a-b along a ring, c-d the next ring down.
        if (smooth) {
            w.Smooth(a, b, d);
            w.Smooth(a, d, c);
        } else {
            w.Flat(a.position, b.position, d.position);
            w.Flat(a.position, d.position, c.position);
        }
    };
    int mid = rings / 2;
    for (int r = 0; r < rings; ++r) {
        float shift = stretch > 0 ? (r < mid ? stretch : -stretch) : 0.0f;
        for (int s = 0; s < segments; ++s)
            face(corner(r, s + 1, shift), corner(r, s, shift), corner(r + 1, s + 1, shift), corner(r + 1, s, shift));
    }
    if (stretch > 0)
        for (int s = 0; s < segments; ++s)
            face(corner(mid, s + 1, stretch), corner(mid, s, stretch), corner(mid, s + 1, -stretch),
                 corner(mid, s, -stretch));
}

void WriteShape(const Primitive& p, std::vector<MeshVertex>& out) {
    ShapeWriter w(out);
    int segments = std::clamp(p.segments, 3, 256);
    bool smooth = p.smooth || segments >= SmoothSegments;
    switch (p.shape) {
    case PrimitiveShape::Box: Box(w); break;
    case PrimitiveShape::Wedge: Wedge(w); break;
    case PrimitiveShape::Plane: Plane(w); break;
    case PrimitiveShape::Cylinder: Lathe(w, segments, smooth, 0.5f, 0.5f); break;
    case PrimitiveShape::Cone: Lathe(w, segments, smooth, 0.5f, 0.0f); break;
    case PrimitiveShape::Sphere: Sphere(w, segments, smooth, 0.5f, 0.5f, 0.0f); break;
    // One unit tall and wide: rounded ends a quarter unit deep around a half-unit straight middle.
    case PrimitiveShape::Capsule: Sphere(w, segments, smooth, 0.5f, 0.25f, 0.25f); break;
    }
}

struct VertexHash {
    size_t operator()(const MeshVertex& v) const {
        uint32_t bits[6];
        std::memcpy(bits, &v.position, 12);
        std::memcpy(bits + 3, &v.normal, 12);
        uint64_t h = 1469598103934665603ull; // 64-bit FNV-1a, also where size_t is 32 bits (the browser)
        for (uint32_t b : bits) h = (h ^ b) * 1099511628211ull;
        return static_cast<size_t>(h);
    }
};

} // namespace

MeshData BuildMesh(const std::vector<Primitive>& primitives) {
    MeshData mesh;
    std::vector<int> slots;
    for (auto& p : primitives) slots.push_back(std::max(0, p.material));
    std::sort(slots.begin(), slots.end());
    slots.erase(std::unique(slots.begin(), slots.end()), slots.end());

    std::unordered_map<MeshVertex, uint32_t, VertexHash> index;
    std::vector<MeshVertex> soup;
    Vector3 lo(1e30f), hi(-1e30f);
    for (int slot : slots) {
        SubMesh sub;
        sub.material = slot;
        sub.firstIndex = static_cast<uint32_t>(mesh.indices.size());
        for (auto& p : primitives) {
            if (std::max(0, p.material) != slot) continue;
            soup.clear();
            WriteShape(p, soup);
            Quaternion rot = math::Euler(p.rotation);
            Vector3 s = p.scale;
            Vector3 inv{s.x != 0 ? 1 / s.x : 0, s.y != 0 ? 1 / s.y : 0, s.z != 0 ? 1 / s.z : 0};
            bool mirrored = s.x * s.y * s.z < 0; // a mirrored piece turns inside out unless re-wound
            for (size_t i = 0; i + 2 < soup.size() + 0; i += 3) {
                MeshVertex tri[3];
                for (int k = 0; k < 3; ++k) {
                    const MeshVertex& v = soup[i + k];
                    tri[k].position = p.position + rot * (v.position * s);
                    Vector3 n = rot * (v.normal * inv);
                    float len = glm::length(n);
                    tri[k].normal = len > 0 ? n / len : Vector3(0, 1, 0);
                }
                if (mirrored) std::swap(tri[1], tri[2]);
                if (glm::length(glm::cross(tri[1].position - tri[0].position, tri[2].position - tri[0].position)) <
                    1e-12f)
                    continue; // flattened by a zero scale
                for (auto& v : tri) {
                    auto [it, added] = index.try_emplace(v, static_cast<uint32_t>(mesh.vertices.size()));
                    if (added) {
                        mesh.vertices.push_back(v);
                        lo = glm::min(lo, v.position);
                        hi = glm::max(hi, v.position);
                    }
                    mesh.indices.push_back(it->second);
                }
            }
        }
        sub.indexCount = static_cast<uint32_t>(mesh.indices.size()) - sub.firstIndex;
        if (sub.indexCount == 0) continue;
        Vector3 subLo(1e30f), subHi(-1e30f);
        for (uint32_t i = sub.firstIndex; i < sub.firstIndex + sub.indexCount; ++i) {
            subLo = glm::min(subLo, mesh.vertices[mesh.indices[i]].position);
            subHi = glm::max(subHi, mesh.vertices[mesh.indices[i]].position);
        }
        sub.boundsCenter = (subLo + subHi) * 0.5f;
        mesh.subMeshes.push_back(sub);
    }
    if (!mesh.vertices.empty()) {
        mesh.boundsCenter = (lo + hi) * 0.5f;
        for (auto& v : mesh.vertices)
            mesh.boundsRadius = std::max(mesh.boundsRadius, glm::length(v.position - mesh.boundsCenter));
    }
    return mesh;
}

namespace {
bool SamePrimitive(const Primitive& a, const Primitive& b) {
    return a.shape == b.shape && a.position == b.position && a.rotation == b.rotation && a.scale == b.scale &&
           a.material == b.material && a.segments == b.segments && a.smooth == b.smooth;
}
} // namespace

uint64_t HashPrimitives(const std::vector<Primitive>& primitives) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&](const void* data, size_t size) {
        const auto* b = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) h = (h ^ b[i]) * 1099511628211ull;
    };
    for (auto& p : primitives) {
        int shape = static_cast<int>(p.shape);
        mix(&shape, sizeof shape);
        mix(&p.position, sizeof p.position);
        mix(&p.rotation, sizeof p.rotation);
        mix(&p.scale, sizeof p.scale);
        mix(&p.material, sizeof p.material);
        mix(&p.segments, sizeof p.segments);
        mix(&p.smooth, sizeof p.smooth);
    }
    return h;
}

bool SamePrimitives(const std::vector<Primitive>& a, const std::vector<Primitive>& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), SamePrimitive);
}

} // namespace engine
