#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {

class GameObject;
class Transform;
class TransformWatcher;

// A watcher's link to one transform: the transform tells `watcher` (with `key`) when its pose is
// written or it goes away. The watcher owns the link and keeps it at one address while linked.
struct TransformWatch {
    TransformWatcher* watcher = nullptr;
    uint32_t key = 0;
    Transform* target = nullptr; // set while linked
    TransformWatch* next = nullptr;
};

// Told of pose writes, so that what indexes positions refreshes only what moved. A write to a
// transform says nothing about its children: a watcher that cares about a chain watches each link.
class TransformWatcher {
public:
    virtual void TransformChanged(uint32_t key) = 0;
    // The transform is being destroyed; its link has already been taken off.
    virtual void TransformGone(uint32_t key) = 0;

protected:
    ~TransformWatcher() = default;
};

// Position, rotation and scale of a scene object relative to its parent. The transform owns the
// object's children.
class Transform : public Object {
public:
    using SkyClass = Transform;
    static const TypeInfo& StaticType() {
        static const TypeInfo info{"Transform", &Object::StaticType(), typeid(Transform)};
        return info;
    }
    const TypeInfo& GetType() const override { return StaticType(); }

    Transform() = default;
    // A scene object's transform, which lives and dies with it.
    explicit Transform(std::shared_ptr<Life> owner);
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;
    ~Transform() override;

    GameObject& gameObject() const { return *m_GameObject; }
    Transform* parent() const { return m_Parent; }
    // Re-parents; with worldPositionStays the world pose is kept, else the local one.
    void SetParent(Transform* parent, bool worldPositionStays = true);

    // Takes a hierarchy that belongs to nobody as the last child (building templates).
    void AdoptChild(std::unique_ptr<GameObject> child);

    size_t childCount() const { return m_Children.size(); }
    Transform& GetChild(size_t i) const;
    bool IsChildOf(const Transform& ancestor) const;

    Vector3 localPosition() const { return m_LocalPosition; }
    void SetLocalPosition(Vector3 p) {
        m_LocalPosition = p;
        Touched(MovedStale);
    }
    Quaternion localRotation() const { return m_LocalRotation; }
    void SetLocalRotation(Quaternion q) {
        m_LocalRotation = glm::normalize(q);
        Touched(TurnedStale);
    }
    Vector3 localScale() const { return m_LocalScale; }
    void SetLocalScale(Vector3 s) {
        m_LocalScale = s;
        Touched(ScaledStale);
    }
    Vector3 localEulerAngles() const { return math::ToEuler(m_LocalRotation); }
    void SetLocalEulerAngles(Vector3 e) {
        m_LocalRotation = math::Euler(e);
        Touched(TurnedStale);
    }

    // The kept value is handed out here; working one out is the out-of-line part.
    Vector3 position() const {
        if (!m_Parent) return m_LocalPosition;
        return (m_Stale & StalePosition) ? WorkOutPosition() : m_WorldPosition;
    }
    void SetPosition(Vector3 p);
    Quaternion rotation() const {
        if (!m_Parent) return m_LocalRotation;
        return (m_Stale & StaleRotation) ? WorkOutRotation() : m_WorldRotation;
    }
    void SetRotation(Quaternion q);
    // Both in world space with one write: what SetPosition then SetRotation give.
    void SetPositionAndRotation(Vector3 p, Quaternion q);
    Vector3 lossyScale() const;

    Vector3 forward() const { return rotation() * math::Forward(); }
    Vector3 right() const { return rotation() * math::Right(); }
    Vector3 up() const { return rotation() * math::Up(); }
    // Turns the object so its forward is `f` (world up kept as up).
    void SetForward(Vector3 f) { SetRotation(math::LookRotation(f, math::Up())); }

    Matrix4 localToWorldMatrix() const { return WorldMatrix(); }
    // The world point of the local origin, bit for bit what localToWorldMatrix() * (0, 0, 0, 1)
    // gives (for world matrices whose entries stay finite); while the matrix is not kept it works
    // out only the last column of the product, and keeps nothing.
    Vector3 MatrixOrigin() const;
    // Its inverse, kept as the matrix is: a rectangle read in the canvas's frame asks for it many times a frame.
    Matrix4 worldToLocalMatrix() const;
    Vector3 TransformPoint(Vector3 p) const;
    Vector3 InverseTransformPoint(Vector3 p) const;
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }

    // Rotation about an axis given in the object's own frame.
    void RotateLocal(Vector3 axis, float degrees);
    // Turns the forward toward a world point, with `up` as the up hint.
    void LookAt(Vector3 worldPoint, Vector3 up = math::Up());

    // Links `w` to this transform (a link already on a transform is moved here); Unwatch takes it off.
    void Watch(TransformWatch& w);
    static void Unwatch(TransformWatch& w);
    // Counts the pose writes to every transform: what was worked out from positions while it stood
    // still still holds.
    static uint64_t PoseWrites() { return s_PoseWrites; }

private:
    // The world pose is worked out from the chain of parents when asked and kept until a pose on
    // the way up is written. A transform that keeps a value marks which kind it is on every
    // transform above it, so a write looks below only where a value it makes stale is kept. A move
    // leaves the world rotations and scales below as they were, a turn the scales: those stay kept
    // (and a move does not walk down to the scales that rendering keeps on every part model).
    enum : unsigned char {
        StaleRotation = 1,
        StaleMatrix = 2,
        StalePosition = 4,
        StaleScale = 8,
        StaleInverse = 16,
        StaleAll = 31
    };
    static constexpr unsigned char MovedStale = StalePosition | StaleMatrix | StaleInverse;
    static constexpr unsigned char TurnedStale = StaleRotation | StaleMatrix | StalePosition | StaleInverse;
    static constexpr unsigned char ScaledStale = StaleScale | StaleMatrix | StalePosition | StaleInverse;
    void Touched(unsigned char stale = StaleAll) {
        ++s_PoseWrites;
        MarkStale(stale);
        for (TransformWatch* w = m_Watches; w; w = w->next) w->watcher->TransformChanged(w->key);
    }
    // The kinds of value kept here or below.
    unsigned char KeptHereOrBelow() const {
        return static_cast<unsigned char>((~m_Stale & StaleAll) | m_KeptBelow);
    }
    void MarkStale(unsigned char stale = StaleAll) {
        if (KeptHereOrBelow() & stale) MarkStaleBelow(stale);
    }
    void MarkStaleBelow(unsigned char stale);
    void Kept(unsigned char value) const;
    // Neither turns nor scales: its points are its children's moved by its position.
    bool Plain() const { return m_LocalRotation == Quaternion(1, 0, 0, 0) && m_LocalScale == Vector3(1); }
    // MatrixOrigin worked out with the parent's matrix.
    Vector3 OriginOnParent() const;
    // The same for a finite turn and scale, into `o`; false when `o` is not finite (the matrix then decides).
    bool FiniteOriginOnParent(Vector3& o) const;
    Vector3 WorkOutPosition() const;
    Quaternion WorkOutRotation() const;
    const Matrix4& LocalMatrix() const;
    const Matrix4& WorldMatrix() const { return (m_Stale & StaleMatrix) ? WorkOutMatrix() : m_WorldMatrix; }
    const Matrix4& WorkOutMatrix() const;

    friend class GameObject;
    friend class Scene;
    friend class TemplatePool;
    GameObject* m_GameObject = nullptr;
    Transform* m_Parent = nullptr;
    std::vector<std::unique_ptr<GameObject>> m_Children;
    Vector3 m_LocalPosition{0};
    Quaternion m_LocalRotation{1, 0, 0, 0};
    Vector3 m_LocalScale{1};
    TransformWatch* m_Watches = nullptr;
    mutable unsigned char m_Stale = StaleAll;
    mutable unsigned char m_KeptBelow = 0; // the kinds of value kept somewhere below (at least those)
    mutable Quaternion m_WorldRotation{1, 0, 0, 0};
    mutable Vector3 m_WorldPosition{0};
    mutable Vector3 m_LossyScale{1};
    mutable Matrix4 m_WorldMatrix{1};
    mutable Matrix4 m_WorldInverse{1};
    // The local matrix with the local pose it was built from: a part riding on a moving parent
    // keeps its own, and only the product with the parent's is worked out again.
    mutable Matrix4 m_LocalMatrix{1};
    mutable Vector3 m_LocalMatrixPosition{0};
    mutable Quaternion m_LocalMatrixRotation{1, 0, 0, 0};
    mutable Vector3 m_LocalMatrixScale{1};
    mutable bool m_LocalMatrixKept = false;
    static inline uint64_t s_PoseWrites = 0;
};

} // namespace engine
