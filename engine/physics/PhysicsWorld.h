#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/math/Math.h"
#include "engine/physics/Collider.h"

namespace engine {

class Transform;

// A collider's shape placed in the world: a sphere, or a box with its three unit axes.
struct WorldShape {
    ColliderShape kind = ColliderShape::Sphere;
    Vector3 center{0};
    float radius = 0;                        // sphere radius, or the box's bounding radius
    std::array<Vector3, 3> axes{};           // box only
    Vector3 halfSize{0};                     // box only
    Vector3 boundsMin{0}, boundsMax{0};      // axis-aligned bounds

    static WorldShape Of(const Collider& c);
    // Of, written into `s` (every field a shape of its kind reads).
    static void Place(const Collider& c, WorldShape& s);
    bool Overlaps(const WorldShape& other) const;
    bool OverlapsSphere(Vector3 center, float radius) const;
};

// The colliders of the running scene. After each physics step it finds the pairs that touch (one of
// them a trigger, their layers colliding) and tells both objects when a contact begins; between steps
// it answers sphere overlap queries. Results come in registration order, so a seeded run repeats.
// Once the buffers have grown to the battle's size, a step allocates nothing.
class PhysicsWorld {
public:
    static constexpr int LayerCount = 32;
    static constexpr unsigned AllLayers = 0xffffffffu;

    void Add(Collider* collider);
    void Remove(Collider* collider);
    // Room for `colliders` colliders in the world at once, and for a step over them (as many
    // contacts as colliders: a shot touches one body before it is gone), so a fight that stays
    // within it allocates nothing.
    void Reserve(size_t colliders);

    // Finds contacts and delivers OnTriggerEnter for those that began since the last step.
    void Step(float dt);

    // Every active collider whose shape overlaps the sphere and whose layer is in `layerMask`, in
    // registration order, into `out` (cleared first). Colliders on `exclude` or below it are left out.
    size_t OverlapSphere(Vector3 center, float radius, unsigned layerMask, std::vector<Collider*>& out,
                         const Transform* exclude = nullptr) const;

    // The collision-layer matrix: whether contacts between two layers are reported (all are at first).
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    bool GetIgnoreLayerCollision(int a, int b) const;
    void ResetLayerCollisions() { m_Ignore.fill(0); }

    const std::vector<Collider*>& Colliders() const { return m_Colliders; }
    size_t ContactCount() const { return m_Contacts.size(); }
    long StepCount() const { return m_Steps; }

private:
    struct Proxy {
        Collider* collider;
        unsigned id;
        int layer;
        bool trigger;
        const GameObject* object;
        WorldShape shape;
    };
    bool LayersCollide(int a, int b) const;
    Collider* FindProxy(unsigned id) const;
    void Deliver(Collider& to, Collider& other);

    std::vector<Collider*> m_Colliders; // ascending id = registration order
    unsigned m_NextId = 1;
    std::array<uint32_t, LayerCount> m_Ignore{};
    long m_Steps = 0;

    // Step buffers, kept between steps so a running battle does not allocate.
    std::vector<Proxy> m_Proxies;
    std::vector<uint32_t> m_Order;
    std::vector<uint64_t> m_Contacts;
    std::vector<uint64_t> m_NewContacts;
    std::vector<uint64_t> m_Begins;
};

} // namespace engine
