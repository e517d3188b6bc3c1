/*
 * Copies a renderer's pieces and materials and hands their fields to a reflector under fixed
 * names. Copying duplicates each material rather than sharing the pointer, and assignment writes
 * values into the materials already held. Reflection walks the pieces, then the material slots by
 * index, which Primitive's material number refers to.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/assets/Reflect.h"

namespace engine {

void Material::Reflect(Reflector& r) {
    r.Field("color", color);
    r.Field("emission", emission);
    r.Field("smoothness", smoothness);
    r.Field("unlit", unlit);
    r.Field("softEdges", softEdges);
}

void Primitive::Reflect(Reflector& r) {
    r.Field("shape", shape);
    r.Field("position", position);
    r.Field("rotation", rotation);
    r.Field("scale", scale);
    r.Field("material", material);
    r.Field("segments", segments);
    r.Field("smooth", smooth);
}

MeshRenderer::MeshRenderer(const MeshRenderer& o)
    : Component(o), primitives(o.primitives), castShadows(o.castShadows), version(o.version) {
    materials.reserve(o.materials.size());
    // An empty slot stays empty, so slot numbers still match those in the primitives.
    for (auto& m : o.materials) materials.push_back(m ? std::make_shared<Material>(*m) : nullptr);
}

MeshRenderer& MeshRenderer::operator=(const MeshRenderer& o) {
    if (this == &o) return *this;
    Component::operator=(o);
    primitives = o.primitives;
    castShadows = o.castShadows;
    version = o.version;
    if (materials.size() != o.materials.size()) materials.resize(o.materials.size());
    for (size_t i = 0; i < o.materials.size(); ++i) {
        // Overwriting in place keeps a pointer from GetMaterial valid, as long as its slot is
        // neither emptied nor cut off by the resize.
        if (!o.materials[i]) materials[i].reset();
        else if (materials[i]) *materials[i] = *o.materials[i];
        else materials[i] = std::make_shared<Material>(*o.materials[i]);
    }
    return *this;
}

void MeshRenderer::Reflect(Reflector& r) {
    if (r.RefsOnly()) return; // no handles inside
    r.Field("primitives", primitives);
    // Materials are authored inline, one record per slot.
    size_t n = materials.size();
    if (r.BeginList("materials", n)) {
        // The list call may have changed n, so the slots follow it.
        if (materials.size() != n) materials.resize(n);
        for (size_t i = 0; i < n; ++i) {
            // The field call below needs an object, so an empty slot is filled with a default
            // material.
            if (!materials[i]) materials[i] = std::make_shared<Material>();
            r.BeginElement(i);
            r.Field(nullptr, *materials[i]);
            r.EndElement();
        }
        r.EndList();
    }
    r.Field("castShadows", castShadows);
}

} // namespace engine
