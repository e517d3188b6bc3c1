#pragma once
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class PhysicsWorld;
class Reflector;

enum class ColliderShape { Sphere, Box };

// A collision shape on a scene object, in the object's local frame. While active it takes part in
// the physics world: trigger contacts and overlap queries. Its layer is its object's layer.
class Collider : public Component {
    SKY_ABSTRACT_TYPE(Collider, Component)
public:
    Collider() = default;
    // A copy is a new collider that is not in any world yet.
    Collider(const Collider& o) : Component(o), isTrigger(o.isTrigger), center(o.center) {}

    bool isTrigger = false;
    Vector3 center{0};

    int layer() const;
    virtual ColliderShape shape() const = 0;
    // Registration order in the world (0 while outside it); queries report colliders in this order.
    unsigned id() const { return m_Id; }
    bool InWorld() const { return m_Id != 0; }

    void OnEnable() override;
    void OnDisable() override;
    void Reflect(Reflector& r) override;

protected:
    // A reset collider keeps its place outside the world: it is out of it whenever it is reset.
    Collider& operator=(const Collider& o) {
        Component::operator=(o);
        isTrigger = o.isTrigger;
        center = o.center;
        return *this;
    }

private:
    friend class PhysicsWorld;
    unsigned m_Id = 0;
};

class SphereCollider : public Collider {
    SKY_TYPE(SphereCollider, Collider)
    SKY_RECYCLABLE(SphereCollider)
public:
    float radius = 0.5f;
    ColliderShape shape() const override { return ColliderShape::Sphere; }
    void Reflect(Reflector& r) override;
};

class BoxCollider : public Collider {
    SKY_TYPE(BoxCollider, Collider)
    SKY_RECYCLABLE(BoxCollider)
public:
    Vector3 size{1};
    ColliderShape shape() const override { return ColliderShape::Box; }
    void Reflect(Reflector& r) override;
};

} // namespace engine
