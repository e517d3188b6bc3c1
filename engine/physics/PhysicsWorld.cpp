/*
 * Places colliders in world space, finds the pairs that touch and reports new contacts to both
 * objects. Step copies the registered colliders into proxies, sweeps them along x, tests the
 * surviving pairs exactly and subtracts the previous step's contacts from the new ones. Contacts
 * are kept as sorted pairs of ids, so the collider list must stay in ascending id order and an id
 * must not be reused while an old contact may still name it. Overlap queries bypass the proxies
 * and place each candidate afresh.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

Vector3 Abs(Vector3 v) { return {std::abs(v.x), std::abs(v.y), std::abs(v.z)}; }

float MaxComponent(Vector3 v) { return std::max(v.x, std::max(v.y, v.z)); }

// Closest point of a box to a point.
Vector3 ClosestOnBox(const WorldShape& box, Vector3 p) {
    Vector3 d = p - box.center;
    Vector3 q = box.center;
    for (int i = 0; i < 3; ++i) {
        float t = glm::dot(d, box.axes[i]);
        // A point inside the box has no coordinate clamped and comes back as itself, up to
        // rounding, so a sphere centred inside the box overlaps it.
        q += box.axes[i] * math::Clamp(t, -box.halfSize[i], box.halfSize[i]);
    }
    return q;
}

bool SphereSphere(Vector3 a, float ra, Vector3 b, float rb) {
    Vector3 d = a - b;
    float r = ra + rb;
    // Comparing squares saves a root; shapes that exactly touch count as overlapping.
    return glm::dot(d, d) <= r * r;
}

bool SphereBox(Vector3 c, float r, const WorldShape& box) {
    Vector3 d = c - ClosestOnBox(box, c);
    return glm::dot(d, d) <= r * r;
}

// Separating-axis test of two oriented boxes.
bool BoxBox(const WorldShape& a, const WorldShape& b) {
    float R[3][3], AbsR[3][3];
    const float eps = 1e-6f;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            R[i][j] = glm::dot(a.axes[i], b.axes[j]);
            // Near-parallel edges have a cross product close to zero, leaving both sides of the
            // edge tests tiny. The padding keeps rounding error from passing for a gap there.
            AbsR[i][j] = std::abs(R[i][j]) + eps;
        }
    Vector3 tw = b.center - a.center;
    float t[3] = {glm::dot(tw, a.axes[0]), glm::dot(tw, a.axes[1]), glm::dot(tw, a.axes[2])};
    const Vector3& ea = a.halfSize;
    const Vector3& eb = b.halfSize;
    // The face axes of a: the boxes are apart if the distance between centres along an axis
    // exceeds the sum of both half extents.
    for (int i = 0; i < 3; ++i) {
        float ra = ea[i];
        float rb = eb[0] * AbsR[i][0] + eb[1] * AbsR[i][1] + eb[2] * AbsR[i][2];
        if (std::abs(t[i]) > ra + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        float ra = ea[0] * AbsR[0][j] + ea[1] * AbsR[1][j] + ea[2] * AbsR[2][j];
        float rb = eb[j];
        // The centre offset is already expressed in a's axes, so R turns it onto b's axis j.
        float tj = t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j];
        if (std::abs(tj) > ra + rb) return false;
    }
    // Two boxes can be clear of each other edge to edge while all six face axes overlap, so the
    // nine cross products of their edges are tested too.
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            float ra = ea[i1] * AbsR[i2][j] + ea[i2] * AbsR[i1][j];
            float rb = eb[j1] * AbsR[i][j2] + eb[j2] * AbsR[i][j1];
            float d = t[i2] * R[i1][j] - t[i1] * R[i2][j];
            if (std::abs(d) > ra + rb) return false;
        }
    }
    return true;
}

uint64_t PairKey(unsigned a, unsigned b) {
    // With the smaller id in the high half, (7, 3) and (3, 7) give the same key, and sorting keys
    // orders contacts by the earlier-registered collider.
    if (a > b) std::swap(a, b);
    return (static_cast<uint64_t>(a) << 32) | b;
}

} // namespace

WorldShape WorldShape::Of(const Collider& c) {
    WorldShape s;
    Place(c, s);
    return s;
}

void WorldShape::Place(const Collider& c, WorldShape& s) {
    const Transform& t = c.transform();
    // Shapes sit at their object's origin: the world matrix's last column places them.
    const Vector3 zero(0.0f);
    // A zero offset needs no matrix multiplication; the origin alone is the answer.
    s.center = std::memcmp(&c.center, &zero, sizeof zero) == 0
                   ? t.MatrixOrigin()
                   : Vector3(t.localToWorldMatrix() * Vector4(c.center, 1.0f));
    Vector3 scale = Abs(t.lossyScale());
    if (c.shape() == ColliderShape::Sphere) {
        s.kind = ColliderShape::Sphere;
        // A sphere stays a sphere under uneven scale by taking the largest factor: radius 0.5 at
        // scale (1, 2, 3) becomes 1.5.
        s.radius = static_cast<const SphereCollider&>(c).radius * MaxComponent(scale);
        s.boundsMin = s.center - Vector3(s.radius);
        s.boundsMax = s.center + Vector3(s.radius);
    } else {
        s.kind = ColliderShape::Box;
        Quaternion q = t.rotation();
        s.axes = {q * math::Right(), q * math::Up(), q * math::Forward()};
        // Half sizes must not be negative, or the clamp range in ClosestOnBox would be inverted.
        s.halfSize = Abs(static_cast<const BoxCollider&>(c).size) * scale * 0.5f;
        Vector3 extent(0);
        // Adds up each axis's reach along x, y and z: half sizes of 1 turned 45 degrees about y
        // reach about 1.41 in x and z.
        for (int i = 0; i < 3; ++i) extent += Abs(s.axes[i]) * s.halfSize[i];
        s.radius = glm::length(s.halfSize);
        s.boundsMin = s.center - extent;
        s.boundsMax = s.center + extent;
    }
}

bool WorldShape::OverlapsSphere(Vector3 c, float r) const {
    if (kind == ColliderShape::Sphere) return SphereSphere(center, radius, c, r);
    // The bounding spheres reject distant pairs before the costlier box test.
    if (!SphereSphere(center, radius, c, r)) return false;
    return SphereBox(c, r, *this);
}

bool WorldShape::Overlaps(const WorldShape& o) const {
    if (kind == ColliderShape::Sphere) return o.OverlapsSphere(center, radius);
    if (o.kind == ColliderShape::Sphere) return OverlapsSphere(o.center, o.radius);
    if (!SphereSphere(center, radius, o.center, o.radius)) return false;
    return BoxBox(*this, o);
}

void PhysicsWorld::Add(Collider* c) {
    // A non-zero id marks a collider already registered, so adding it twice has no effect.
    if (!c || c->m_Id != 0) return;
    c->m_Id = m_NextId++;
    // Growing here, in step with the collider list, enlarges the step buffers outside the step
    // itself.
    if (m_Colliders.size() == m_Colliders.capacity()) Reserve(std::max<size_t>(16, m_Colliders.size() * 2));
    m_Colliders.push_back(c);
}

void PhysicsWorld::Reserve(size_t colliders) {
    m_Colliders.reserve(colliders);
    m_Proxies.reserve(colliders);
    m_Order.reserve(colliders);
    for (auto* list : {&m_Contacts, &m_NewContacts, &m_Begins}) list->reserve(colliders);
}

void PhysicsWorld::Remove(Collider* c) {
    if (!c || c->m_Id == 0) return;
    auto it = std::lower_bound(m_Colliders.begin(), m_Colliders.end(), c->m_Id,
                               [](const Collider* a, unsigned id) { return a->m_Id < id; });
    if (it != m_Colliders.end() && *it == c) m_Colliders.erase(it);
    // Coming back later brings a new id, so a touch that resumes counts as a new contact.
    c->m_Id = 0;
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || b < 0 || a >= LayerCount || b >= LayerCount) return;
    if (ignore) {
        // Both rows are set so that the order of the layers doesn't matter: ignoring 1 and 3 sets
        // bit 3 in row 1 and bit 1 in row 3.
        m_Ignore[a] |= 1u << b;
        m_Ignore[b] |= 1u << a;
    } else {
        m_Ignore[a] &= ~(1u << b);
        m_Ignore[b] &= ~(1u << a);
    }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || b < 0 || a >= LayerCount || b >= LayerCount) return false;
    return (m_Ignore[a] >> b) & 1u;
}

bool PhysicsWorld::LayersCollide(int a, int b) const { return !GetIgnoreLayerCollision(a, b); }

size_t PhysicsWorld::OverlapSphere(Vector3 center, float radius, unsigned layerMask, std::vector<Collider*>& out,
                                   const Transform* exclude) const {
    out.clear();
    for (Collider* c : m_Colliders) {
        int layer = c->layer();
        // The range check must come first, as shifting by a negative count or by 32 or more is
        // undefined.
        if (layer < 0 || layer >= LayerCount || !((layerMask >> layer) & 1u)) continue;
        if (exclude && c->transform().IsChildOf(*exclude)) continue;
        if (WorldShape::Of(*c).OverlapsSphere(center, radius)) out.push_back(c);
    }
    return out.size();
}

Collider* PhysicsWorld::FindProxy(unsigned id) const {
    // Proxies were filled in collider order, so their ids ascend, and they stay put while handlers
    // change the collider list.
    auto it = std::lower_bound(m_Proxies.begin(), m_Proxies.end(), id,
                               [](const Proxy& p, unsigned v) { return p.id < v; });
    return it != m_Proxies.end() && it->id == id ? it->collider : nullptr;
}

void PhysicsWorld::Deliver(Collider& to, Collider& other) {
    GameObject& go = to.gameObject();
    const auto& comps = go.Components();
    // A handler may add components or switch this object off: re-check at every call.
    for (size_t i = 0; i < comps.size(); ++i) {
        Component* c = comps[i].get();
        if (!c->isActiveAndEnabled()) continue;
        if (!to.InWorld() || !other.InWorld()) return;
        Scene::Guard(c, "OnTriggerEnter", [c, &other] { c->OnTriggerEnter(other); });
    }
}

void PhysicsWorld::Step(float /*dt*/) {
    ++m_Steps;
    // A contact needs a trigger: with none in the world (no shot in flight) there is nothing to place.
    if (std::none_of(m_Colliders.begin(), m_Colliders.end(), [](const Collider* c) { return c->isTrigger; })) {
        // Every contact includes a trigger, so none can persist; a later touch will be reported as
        // new.
        m_Contacts.clear();
        return;
    }
    // Each shape is placed where it stays for the step.
    m_Proxies.resize(m_Colliders.size());
    for (size_t i = 0; i < m_Colliders.size(); ++i) {
        Collider* c = m_Colliders[i];
        Proxy& p = m_Proxies[i];
        p.collider = c;
        p.id = c->m_Id;
        p.layer = c->layer();
        p.trigger = c->isTrigger;
        p.object = &c->gameObject();
        WorldShape::Place(*c, p.shape);
    }

    // Sweep along x over the bounds; only pairs whose bounds meet get the exact test.
    m_Order.resize(m_Proxies.size());
    for (uint32_t i = 0; i < m_Order.size(); ++i) m_Order[i] = i;
    std::sort(m_Order.begin(), m_Order.end(), [this](uint32_t a, uint32_t b) {
        float xa = m_Proxies[a].shape.boundsMin.x, xb = m_Proxies[b].shape.boundsMin.x;
        // Equal left edges fall back to registration order, which keeps the sort repeatable.
        return xa < xb || (xa == xb && a < b);
    });
    m_NewContacts.clear();
    for (size_t oi = 0; oi < m_Order.size(); ++oi) {
        const Proxy& a = m_Proxies[m_Order[oi]];
        for (size_t oj = oi + 1; oj < m_Order.size(); ++oj) {
            const Proxy& b = m_Proxies[m_Order[oj]];
            // Later shapes start no further left, so the first one beyond a's right edge ends the
            // search: if a spans 0 to 2 and b starts at 3, nothing after b can reach a.
            if (b.shape.boundsMin.x > a.shape.boundsMax.x) break;
            if (!a.trigger && !b.trigger) continue;
            if (a.object == b.object) continue;
            if (!LayersCollide(a.layer, b.layer)) continue;
            if (b.shape.boundsMin.y > a.shape.boundsMax.y || a.shape.boundsMin.y > b.shape.boundsMax.y) continue;
            if (b.shape.boundsMin.z > a.shape.boundsMax.z || a.shape.boundsMin.z > b.shape.boundsMax.z) continue;
            if (a.shape.Overlaps(b.shape)) m_NewContacts.push_back(PairKey(a.id, b.id));
        }
    }
    // The set difference needs both lists sorted; m_Contacts was sorted in the step that produced
    // it.
    std::sort(m_NewContacts.begin(), m_NewContacts.end());
    m_Begins.clear();
    std::set_difference(m_NewContacts.begin(), m_NewContacts.end(), m_Contacts.begin(), m_Contacts.end(),
                        std::back_inserter(m_Begins));
    // Swapped before delivery, so ContactCount already gives this step's contacts inside a
    // handler.
    m_Contacts.swap(m_NewContacts);

    // Both sides hear of a new contact, the earlier-registered collider's object first.
    for (uint64_t key : m_Begins) {
        Collider* a = FindProxy(static_cast<unsigned>(key >> 32));
        Collider* b = FindProxy(static_cast<unsigned>(key & 0xffffffffu));
        if (!a || !b) continue;
        unsigned ida = static_cast<unsigned>(key >> 32), idb = static_cast<unsigned>(key & 0xffffffffu);
        if (a->m_Id != ida || b->m_Id != idb) continue; // left the world (or re-entered) meanwhile
        Deliver(*a, *b);
        // The first delivery may have removed either collider, in which case the other side isn't
        // told.
        if (a->m_Id != ida || b->m_Id != idb) continue;
        Deliver(*b, *a);
    }
}

} // namespace engine
