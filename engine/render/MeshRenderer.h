#pragma once
#include <memory>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Reflector;

// A surface description: a colour (recoloured per instance by the game) and how it shines.
struct Material {
    Color color{1, 1, 1, 1};
    Color emission{0, 0, 0, 1};
    float smoothness = 0.3f;
    bool unlit = false;
    // Fades a translucent surface out where it turns edge-on to the view (the power of how squarely
    // it faces the camera): a flattened sphere becomes a soft-edged wisp. 0: no fading.
    float softEdges = 0;
    void Reflect(Reflector& r);
};

enum class PrimitiveShape { Box = 0, Sphere = 1, Cylinder = 2, Cone = 3, Wedge = 4, Plane = 5, Capsule = 6 };

// One procedural low-poly piece of a mesh, placed in the renderer's local frame, drawn with one of
// the renderer's material slots. Every shape fills the unit cube around its origin, so `scale` is its
// size: Box; Sphere (diameter 1); Cylinder, Cone (tip at +y) and Capsule stand along local y;
// Wedge is a box whose top edge lies at the back (-z), its slope facing forward and up; Plane is a
// two-sided square in x-z. Round shapes with 24 or more `segments` are smooth, fewer are faceted
// unless `smooth` asks for soft shading anyway (a cloud needs its outline round, not its facets).
// A negative scale mirrors a piece (a left wing from a right one).
struct Primitive {
    PrimitiveShape shape = PrimitiveShape::Box;
    Vector3 position{0};
    Vector3 rotation{0}; // Euler degrees
    Vector3 scale{1};
    int material = 0;
    int segments = 12; // round shapes
    bool smooth = false;
    void Reflect(Reflector& r);
};

// Draws its primitives with its own material instances. A copy owns copies of the materials, so
// recolouring one aircraft never recolours another.
class MeshRenderer : public Component {
    SKY_TYPE(MeshRenderer, Component)
    SKY_RECYCLABLE(MeshRenderer)
public:
    MeshRenderer() = default;
    MeshRenderer(const MeshRenderer& o);
    // Takes the other's primitives and material values, keeping its own material instances.
    MeshRenderer& operator=(const MeshRenderer& o);

    std::vector<Primitive> primitives;
    std::vector<std::shared_ptr<Material>> materials;
    bool castShadows = false;
    // Bumped whenever the primitives change, so backends rebuild cached geometry.
    int version = 0;

    // The material at a slot, or none.
    Material* GetMaterial(size_t index) const {
        return index < materials.size() ? materials[index].get() : nullptr;
    }

    void Reflect(Reflector& r) override;
};

} // namespace engine
