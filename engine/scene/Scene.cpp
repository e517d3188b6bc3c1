#include "engine/scene/Scene.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "engine/assets/Reflect.h"
#include "engine/scene/RemapReflector.h"
#include "engine/core/Log.h"

namespace engine {

bool Scene::rethrowExceptions = false;

// ---------------------------------------------------------------- Transform

Transform& Transform::GetChild(size_t i) const {
    if (i >= m_Children.size()) throw std::out_of_range("Transform child index out of range");
    return m_Children[i]->transform();
}

void Transform::AdoptChild(std::unique_ptr<GameObject> child) {
    GameObject* raw = child.get();
    raw->transform().m_Parent = this;
    GameObject::NoteStructureEdit(*raw);
    raw->transform().Touched();
    m_Children.push_back(std::move(child));
    if (Scene* scene = m_GameObject->scene()) {
        scene->BindScene(*raw);
        if (raw->activeInHierarchy()) scene->ActivateHierarchy(*raw);
    }
}

Transform::~Transform() {
    while (TransformWatch* w = m_Watches) {
        Unwatch(*w);
        w->watcher->TransformGone(w->key);
    }
}

void Transform::Watch(TransformWatch& w) {
    if (w.target == this) return;
    Unwatch(w);
    w.target = this;
    w.next = m_Watches;
    m_Watches = &w;
}

void Transform::Unwatch(TransformWatch& w) {
    if (!w.target) return;
    for (TransformWatch** p = &w.target->m_Watches; *p; p = &(*p)->next)
        if (*p == &w) {
            *p = w.next;
            break;
        }
    w.target = nullptr;
    w.next = nullptr;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->m_Parent)
        if (t == &ancestor) return true;
    return false;
}

namespace {
// Same bits, so the same matrix: a plain == would take -0 for 0 and never match a NaN.
template <class T> bool SameBits(const T& a, const T& b) { return std::memcmp(&a, &b, sizeof(T)) == 0; }

bool Finite(float v) { return v - v == 0.0f; }

// translate * mat4_cast * scale, bit for bit as glm's two general products give it, for a finite
// pose. Each entry of those products is one main term plus terms that are zero (a unit matrix's
// zero times another entry): the main term alone wherever it is not zero. Where it is, the sum of
// zeros is -0 only if every term is, and the terms' signs follow from the factors' signs; the last
// column is the position (a -0 made +0 by the +0 the product adds) and the fourth row zeros with the
// scale's signs. A pose that is not finite takes the products themselves.
Matrix4 LocalMatrixOf(Vector3 p, Quaternion q, Vector3 s) {
    const float qxx = q.x * q.x, qyy = q.y * q.y, qzz = q.z * q.z;
    const float qxz = q.x * q.z, qxy = q.x * q.y, qyz = q.y * q.z;
    const float qwx = q.w * q.x, qwy = q.w * q.y, qwz = q.w * q.z;
    const float r[3][3] = {{1.0f - 2.0f * (qyy + qzz), 2.0f * (qxy + qwz), 2.0f * (qxz - qwy)},
                           {2.0f * (qxy - qwz), 1.0f - 2.0f * (qxx + qzz), 2.0f * (qyz + qwx)},
                           {2.0f * (qxz + qwy), 2.0f * (qyz - qwx), 1.0f - 2.0f * (qxx + qyy)}};
    const float t[3] = {p.x + 0.0f, p.y + 0.0f, p.z + 0.0f};
    Matrix4 m;
    bool finite = Finite(t[0]) && Finite(t[1]) && Finite(t[2]);
    bool zero = false;
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            const float v = r[j][i] * s[j];
            m[j][i] = v;
            finite = finite && Finite(v);
            zero = zero || v == 0.0f;
        }
        m[j][3] = 0.0f * s[j];
    }
    m[3] = Vector4(t[0], t[1], t[2], 1.0f);
    if (!finite) return glm::translate(Matrix4(1.0f), p) * glm::mat4_cast(q) * glm::scale(Matrix4(1.0f), s);
    if (!zero) return m;
    // translate * rotation, column k row i: the rotation's entry plus the other two entries of its
    // column and the position's coordinate, each times a zero.
    auto turnedNegative = [&](int k, int i) {
        const float v = r[k][i];
        if (v != 0.0f) return std::signbit(v);
        return std::signbit(v) && std::signbit(r[k][(i + 1) % 3]) && std::signbit(r[k][(i + 2) % 3]) &&
               std::signbit(t[i]);
    };
    // Times the scale, column j row i: every entry of row i (the position's too) times s[j] or a
    // zero with its sign.
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (m[j][i] != 0.0f) continue;
            const bool flip = std::signbit(s[j]);
            bool negative = std::signbit(t[i]) != flip;
            for (int k = 0; k < 3; ++k) negative = negative && turnedNegative(k, i) != flip;
            m[j][i] = negative ? -0.0f : 0.0f;
        }
    return m;
}
} // namespace

const Matrix4& Transform::LocalMatrix() const {
    // Compared with the pose itself rather than flagged on writes, so no way of setting it can slip past.
    if (!m_LocalMatrixKept || !SameBits(m_LocalPosition, m_LocalMatrixPosition) ||
        !SameBits(m_LocalRotation, m_LocalMatrixRotation) || !SameBits(m_LocalScale, m_LocalMatrixScale)) {
        m_LocalMatrix = LocalMatrixOf(m_LocalPosition, m_LocalRotation, m_LocalScale);
        m_LocalMatrixPosition = m_LocalPosition;
        m_LocalMatrixRotation = m_LocalRotation;
        m_LocalMatrixScale = m_LocalScale;
        m_LocalMatrixKept = true;
    }
    return m_LocalMatrix;
}

const Matrix4& Transform::WorkOutMatrix() const {
    const Matrix4& local = LocalMatrix();
    if (m_Parent) m_WorldMatrix = m_Parent->WorldMatrix() * local;
    else m_WorldMatrix = local;
    Kept(StaleMatrix);
    return m_WorldMatrix;
}

namespace {
// A NaN or an infinity anywhere leaves the sum of differences NaN.
bool TurnAndScaleFinite(Quaternion q, Vector3 s) {
    return (q.x - q.x) + (q.y - q.y) + (q.z - q.z) + (q.w - q.w) + (s.x - s.x) + (s.y - s.y) + (s.z - s.z) == 0.0f;
}

bool Finite(Vector3 v) { return (v.x - v.x) + (v.y - v.y) + (v.z - v.z) == 0.0f; }

bool AtParentsOrigin(Vector3 p) { return p.x == 0.0f && p.y == 0.0f && p.z == 0.0f; }

// A float's bit 30 is set exactly when its size is 2 or more, or it is not finite: or-ed together,
// the bits of several say whether all are under 2.
constexpr uint32_t kTwoOrMore = 1u << 30;
template <class V> uint32_t SizeBits(const V& v) {
    static_assert(sizeof(V) % sizeof(uint32_t) == 0);
    uint32_t words[sizeof(V) / sizeof(uint32_t)];
    std::memcpy(words, &v, sizeof words);
    uint32_t bits = 0;
    for (uint32_t w : words) bits |= w;
    return bits;
}
} // namespace

Vector3 Transform::MatrixOrigin() const {
    if (!(m_Stale & StaleMatrix)) return Vector3(m_WorldMatrix * Vector4(0.0f, 0.0f, 0.0f, 1.0f));
    // A part at its parent's origin (the parts of an aircraft's model, the model on its aircraft)
    // is where the parent's matrix puts (0, 0, 0): times the position's +0s, the parent's first three
    // columns add only zeros to its last, which is the parent's origin and never -0 (see
    // OriginOnParent). That holds while those columns are finite, and then the parent's matrix need
    // not be worked out: the origin is that of the first transform up the chain off its parent's.
    // The columns stay finite if every quaternion part and scale up the chain is under 2 and the
    // chain is not long: an entry of a local matrix's first three columns is then under
    // (1 + 2 * (4 + 4)) * 2 = 34, and an entry of a product of two such blocks at most three times
    // the product of their bounds, so of sixteen under 102^16, far below a float's range. (That
    // also says this transform's own turn and scale are finite.)
    if (m_Parent && AtParentsOrigin(m_LocalPosition)) {
        constexpr int kMaxLinks = 16;
        const Transform* from = nullptr;
        uint32_t sizes = 0;
        int links = 0;
        for (const Transform* t = this; t; t = t->m_Parent) {
            sizes |= SizeBits(t->m_LocalRotation) | SizeBits(t->m_LocalScale);
            if (++links > kMaxLinks) return OriginOnParent();
            if (!from && t != this &&
                !(t->m_Parent && (t->m_Stale & StaleMatrix) && AtParentsOrigin(t->m_LocalPosition)))
                from = t;
        }
        if (sizes & kTwoOrMore) return OriginOnParent();
        // Its turn and scale are finite (they are within the bound).
        Vector3 o;
        if (from->m_Stale & StaleMatrix) {
            if (from->FiniteOriginOnParent(o)) return o;
        } else {
            o = Vector3(from->m_WorldMatrix[3]);
            if (Finite(o)) return o;
        }
        return Vector3(WorldMatrix() * Vector4(0.0f, 0.0f, 0.0f, 1.0f));
    }
    return OriginOnParent();
}

Vector3 Transform::OriginOnParent() const {
    // A pose that is not finite takes the whole matrix (a position that is not leaves the product
    // below not finite, so it needs no check of its own).
    Vector3 o;
    if (TurnAndScaleFinite(m_LocalRotation, m_LocalScale) && FiniteOriginOnParent(o)) return o;
    return Vector3(WorldMatrix() * Vector4(0.0f, 0.0f, 0.0f, 1.0f));
}

bool Transform::FiniteOriginOnParent(Vector3& o) const {
    // The local matrix's last column is the position with its -0s made +0 (see LocalMatrixOf), for a
    // finite pose; the product's last column is the parent's matrix times it, in glm's order. Times
    // (0, 0, 0, 1), the other columns only add zeros, which leave a coordinate as it is unless it is
    // -0; and it never is, as every product adds the parent's last column last, and at the top of the
    // chain that is a position with +0 added.
    const Vector3 p = m_LocalPosition;
    Vector4 l3(p.x + 0.0f, p.y + 0.0f, p.z + 0.0f, 1.0f);
    Vector4 w3 = l3;
    if (m_Parent) {
        const Matrix4& pm = m_Parent->WorldMatrix();
        w3 = pm[0] * l3[0] + pm[1] * l3[1] + pm[2] * l3[2] + pm[3] * l3[3];
    }
    o = Vector3(w3);
    return Finite(o);
}

Matrix4 Transform::worldToLocalMatrix() const {
    if (m_Stale & StaleInverse) {
        m_WorldInverse = glm::inverse(WorldMatrix());
        Kept(StaleInverse);
    }
    return m_WorldInverse;
}

Vector3 Transform::WorkOutPosition() const {
    m_WorldPosition = m_Parent->TransformPoint(m_LocalPosition);
    Kept(StalePosition);
    return m_WorldPosition;
}

void Transform::SetPosition(Vector3 p) {
    m_LocalPosition = m_Parent ? m_Parent->InverseTransformPoint(p) : p;
    Touched(MovedStale);
}

Quaternion Transform::WorkOutRotation() const {
    m_WorldRotation = glm::normalize(m_Parent->rotation() * m_LocalRotation);
    Kept(StaleRotation);
    return m_WorldRotation;
}

void Transform::SetRotation(Quaternion q) {
    q = glm::normalize(q);
    m_LocalRotation = m_Parent ? glm::normalize(glm::inverse(m_Parent->rotation()) * q) : q;
    Touched(TurnedStale);
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    // Each local value depends on the parent alone, so one write serves for both.
    m_LocalPosition = m_Parent ? m_Parent->InverseTransformPoint(p) : p;
    q = glm::normalize(q);
    m_LocalRotation = m_Parent ? glm::normalize(glm::inverse(m_Parent->rotation()) * q) : q;
    Touched(MovedStale | TurnedStale);
}

Vector3 Transform::lossyScale() const {
    if (!m_Parent) return m_LocalScale;
    if (m_Stale & StaleScale) {
        m_LossyScale = m_Parent->lossyScale() * m_LocalScale;
        Kept(StaleScale);
    }
    return m_LossyScale;
}

void Transform::MarkStaleBelow(unsigned char stale) {
    m_Stale |= stale;
    if (!(m_KeptBelow & stale)) return;
    unsigned char below = 0;
    for (auto& child : m_Children) {
        Transform& t = child->transform();
        if (t.KeptHereOrBelow() & stale) t.MarkStaleBelow(stale);
        below |= t.KeptHereOrBelow();
    }
    m_KeptBelow = below;
}

void Transform::Kept(unsigned char value) const {
    m_Stale &= static_cast<unsigned char>(~value);
    for (const Transform* t = m_Parent; t && (t->m_KeptBelow & value) != value; t = t->m_Parent)
        t->m_KeptBelow |= value;
}

Vector3 Transform::TransformPoint(Vector3 p) const {
    // Most battle objects hang under plain holders (the level space, the level) that neither turn
    // nor scale: adding their offsets, link by link upward, skips the matrices of the whole chain.
    const Transform* t = this;
    for (; t->Plain(); t = t->m_Parent) {
        p = p + t->m_LocalPosition;
        if (!t->m_Parent) return p;
    }
    return Vector3(t->WorldMatrix() * Vector4(p, 1.0f));
}

Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    // The offsets of the plain links come off from the top of the chain down.
    constexpr int kLinks = 8;
    const Transform* links[kLinks];
    int n = 0;
    const Transform* t = this;
    for (; t && n < kLinks && t->Plain(); t = t->m_Parent) links[n++] = t;
    Vector3 q = p;
    if (t) q = n == kLinks ? t->InverseTransformPoint(p) : Vector3(t->worldToLocalMatrix() * Vector4(p, 1.0f));
    while (n > 0) q = q - links[--n]->m_LocalPosition;
    return q;
}

void Transform::RotateLocal(Vector3 axis, float degrees) {
    m_LocalRotation = glm::normalize(m_LocalRotation * math::AngleAxis(degrees, axis));
    Touched(TurnedStale);
}

void Transform::LookAt(Vector3 worldPoint, Vector3 up) {
    Vector3 d = worldPoint - position();
    if (glm::length(d) > math::Epsilon) SetRotation(math::LookRotation(d, up));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == m_Parent) return;
    if (parent && parent->IsChildOf(*this)) throw std::invalid_argument("cannot parent an object under itself");
    GameObject& go = *m_GameObject;
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    bool wasActive = go.activeInHierarchy();

    // Detach from the current owner list.
    std::unique_ptr<GameObject> owned;
    auto take = [&](std::vector<std::unique_ptr<GameObject>>& list) {
        auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &go; });
        if (it != list.end()) {
            owned = std::move(*it);
            list.erase(it);
        }
    };
    Scene* scene = go.m_Scene;
    if (m_Parent) take(m_Parent->m_Children);
    else if (scene) take(scene->m_Roots);
    if (!owned) throw std::logic_error("object is not owned by its parent");

    m_Parent = parent;
    GameObject::NoteStructureEdit(go);
    if (parent) parent->m_Children.push_back(std::move(owned));
    else if (scene) scene->m_Roots.push_back(std::move(owned));

    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        Vector3 ps = parent ? parent->lossyScale() : Vector3(1);
        m_LocalScale = Vector3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                               ps.z != 0 ? ws.z / ps.z : ws.z);
    }
    Touched();
    if (scene) {
        bool nowActive = go.activeInHierarchy();
        if (wasActive && !nowActive) scene->DeactivateHierarchy(go);
        else if (!wasActive && nowActive) scene->ActivateHierarchy(go);
    }
}

// ---------------------------------------------------------------- GameObject

Transform::Transform(std::shared_ptr<Life> owner) : Object(std::move(owner)) {}

GameObject::GameObject(std::string n) : m_Transform(GetLife()) {
    name = std::move(n);
    m_Transform.m_GameObject = this;
    m_Transform.name = name;
}

GameObject::~GameObject() {
    if (m_PoolCopies) --*m_PoolCopies;
    // Its children see to themselves as they go.
    for (auto& c : m_Components)
        if (c && c->ShapesHierarchyLookups()) {
            NoteStructureEdit();
            break;
        }
    // Children first, then components, all marked dead before memory goes.
    m_Transform.m_Children.clear();
    for (auto& c : m_Components) c.reset();
    m_Components.clear();
}

bool GameObject::ShapesHierarchyLookups(const GameObject& subtree) {
    for (auto& c : subtree.m_Components)
        if (c->ShapesHierarchyLookups()) return true;
    for (auto& child : subtree.m_Transform.m_Children)
        if (ShapesHierarchyLookups(*child)) return true;
    return false;
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* g = this; g; g = g->Parent())
        if (!g->m_ActiveSelf) return false;
    return m_Scene != nullptr;
}

void GameObject::SetActive(bool value) {
    if (m_ActiveSelf == value) return;
    bool before = activeInHierarchy();
    m_ActiveSelf = value;
    bool after = activeInHierarchy();
    if (!m_Scene || before == after) return;
    if (after) m_Scene->ActivateHierarchy(*this);
    else m_Scene->DeactivateHierarchy(*this);
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->m_GameObject = this;
    m_Components.push_back(std::move(component));
    if (c->ShapesHierarchyLookups()) NoteStructureEdit();
    if (m_Scene) m_Scene->Register(*c);
    if (m_Scene && activeInHierarchy()) {
        c->m_Awoken = true;
        Scene::Guard(c, "Awake", [&] { c->Awake(); });
        if (c->m_Enabled && activeInHierarchy() && !c->m_EnabledState) m_Scene->EnableComponent(*c);
    }
    return c;
}

// ---------------------------------------------------------------- Component

void Component::SetEnabled(bool value) {
    if (m_Enabled == value) return;
    m_Enabled = value;
    if (!m_GameObject || !m_GameObject->m_Scene || !m_GameObject->activeInHierarchy()) return;
    if (value) m_GameObject->m_Scene->EnableComponent(*this);
    else m_GameObject->m_Scene->DisableComponent(*this);
}

bool Component::isActiveAndEnabled() const { return m_EnabledState; }

// ---------------------------------------------------------------- Scene

Scene::Scene() = default;
Scene::~Scene() { Clear(); }

void Scene::LogFailure(const Object* who, const char* step, const std::exception& e) {
    std::string where = who ? std::string(who->TypeName()) : std::string("?");
    if (auto* c = TypeCast<const Component>(who); c && c->HasGameObject())
        where += " on '" + c->gameObject().name + "'";
    Log::Error(where + " failed in " + step + ": " + e.what());
}

void Scene::BindScene(GameObject& object) {
    object.m_Scene = this;
    for (auto& c : object.m_Components) Register(*c);
    for (auto& child : object.transform().m_Children) BindScene(*child);
}

// ---------------------------------------------------------------- lists by class

void Scene::Register(Component& c) {
    if (c.m_ClassSlot >= 0) return;
    const size_t id = static_cast<size_t>(c.GetType().Id());
    if (id >= m_ByClass.size()) m_ByClass.resize(id + 1);
    c.m_ClassSlot = static_cast<int>(m_ByClass[id].size());
    m_ByClass[id].push_back(&c);
    c.JoinedScene();
}

void Scene::Unregister(Component& c) {
    if (c.m_ClassSlot < 0) return;
    auto& list = m_ByClass[static_cast<size_t>(c.GetType().Id())];
    Component* last = list.back();
    list[static_cast<size_t>(c.m_ClassSlot)] = last;
    last->m_ClassSlot = c.m_ClassSlot;
    list.pop_back();
    c.m_ClassSlot = -1;
}

void Scene::UnregisterTree(GameObject& object) {
    for (auto& c : object.m_Components) Unregister(*c);
    for (auto& child : object.transform().m_Children) UnregisterTree(*child);
}

const std::vector<int>& Scene::ClassesOf(const TypeInfo& type) const {
    const size_t asked = static_cast<size_t>(type.Id());
    if (asked >= m_ClassSets.size()) m_ClassSets.resize(asked + 1);
    ClassSet& set = m_ClassSets[asked];
    const auto& all = TypeInfo::All();
    for (; set.scanned < all.size(); ++set.scanned)
        if (all[set.scanned]->IsA(type)) set.ids.push_back(static_cast<int>(set.scanned));
    return set.ids;
}

size_t Scene::CountOf(const std::vector<int>& classes) const {
    size_t n = 0;
    for (int id : classes)
        if (static_cast<size_t>(id) < m_ByClass.size()) n += m_ByClass[static_cast<size_t>(id)].size();
    return n;
}

bool Scene::Precedes(const Component& a, const Component& b) const {
    if (&a == &b) return false;
    const GameObject* ga = &a.gameObject();
    const GameObject* gb = &b.gameObject();
    if (ga == gb) {
        for (auto& c : ga->m_Components) {
            if (c.get() == &a) return true;
            if (c.get() == &b) return false;
        }
        return false;
    }
    m_PathA.clear();
    m_PathB.clear();
    for (const GameObject* g = ga; g; g = g->Parent()) m_PathA.push_back(g);
    for (const GameObject* g = gb; g; g = g->Parent()) m_PathB.push_back(g);
    // From the roots down to where the two paths part.
    size_t i = m_PathA.size(), j = m_PathB.size();
    while (i > 0 && j > 0 && m_PathA[i - 1] == m_PathB[j - 1]) --i, --j;
    if (i == 0) return true; // a's object holds b's: its own components come first
    if (j == 0) return false;
    const GameObject* x = m_PathA[i - 1];
    const GameObject* y = m_PathB[j - 1];
    const auto& siblings = i < m_PathA.size() ? m_PathA[i]->transform().m_Children : m_Roots;
    for (auto& g : siblings) {
        if (g.get() == x) return true;
        if (g.get() == y) return false;
    }
    return false;
}

void Scene::Attach(std::unique_ptr<GameObject> object, Transform* parent) {
    GameObject& go = *object;
    BindScene(go);
    go.m_Transform.m_Parent = parent;
    GameObject::NoteStructureEdit(go);
    go.m_Transform.Touched();
    if (parent) parent->m_Children.push_back(std::move(object));
    else m_Roots.push_back(std::move(object));
}

GameObject* Scene::CreateObject(const std::string& name, Transform* parent) {
    auto obj = std::make_unique<GameObject>(name);
    return Adopt(std::move(obj), parent);
}

GameObject* Scene::Adopt(std::unique_ptr<GameObject> object, Transform* parent) {
    GameObject* go = object.get();
    Attach(std::move(object), parent);
    if (go->activeInHierarchy()) ActivateHierarchy(*go);
    return go;
}

namespace {

// Each part of an original (object, transform, component) with its copy's; sorted once the copy is made.
using PartMap = std::vector<std::pair<const Object*, Object*>>;

// Parts of a hierarchy, and how many of them are components.
size_t CountParts(const GameObject& o, size_t& components) {
    size_t n = 2 + o.Components().size();
    components += o.Components().size();
    for (size_t i = 0; i < o.transform().childCount(); ++i) n += CountParts(o.transform().GetChild(i).gameObject(), components);
    return n;
}

} // namespace

std::unique_ptr<GameObject> Scene::CloneTree(const GameObject& src, PartMap& map, std::vector<Component*>& clones) {
    auto copy = std::make_unique<GameObject>(src.name);
    copy->layer = src.layer;
    copy->SetActive(src.activeSelf()); // not in a scene yet: only the flag changes
    Transform& t = copy->transform();
    t.SetLocalPosition(src.transform().localPosition());
    t.SetLocalRotation(src.transform().localRotation());
    t.SetLocalScale(src.transform().localScale());
    map.emplace_back(&src, copy.get());
    map.emplace_back(&src.transform(), &copy->transform());
    // Each list is made at its final size.
    copy->m_Components.reserve(src.m_Components.size());
    t.m_Children.reserve(src.m_Transform.m_Children.size());
    for (auto& c : src.Components()) {
        std::unique_ptr<Object> o = c->CloneObject();
        auto* cc = TypeCast<Component>(o.get()); // by the class's own type, not the language's search
        if (!cc) throw std::logic_error(std::string("component cannot be copied: ") + c->TypeName());
        o.release();
        std::unique_ptr<Component> owned(cc);
        map.emplace_back(c.get(), cc);
        clones.push_back(cc);
        // Attach without lifecycle: the copy is not in a scene yet.
        copy->AddComponent(std::move(owned));
    }
    for (size_t i = 0; i < src.transform().childCount(); ++i) {
        auto child = CloneTree(src.transform().GetChild(i).gameObject(), map, clones);
        copy->transform().AdoptChild(std::move(child));
    }
    return copy;
}

std::unique_ptr<GameObject> Scene::Clone(const GameObject& original) {
    PartMap map;
    std::vector<Component*> clones;
    size_t components = 0;
    map.reserve(CountParts(original, components));
    clones.reserve(components);
    auto copy = CloneTree(original, map, clones);
    std::sort(map.begin(), map.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    auto lookup = [&map](Object* o) -> Object* {
        auto it = std::lower_bound(map.begin(), map.end(), static_cast<const Object*>(o),
                                   [](const auto& entry, const Object* key) { return entry.first < key; });
        return it != map.end() && it->first == o ? it->second : nullptr;
    };
    RemapReflector remap(lookup);
    for (Component* c : clones) c->Reflect(remap);
    return copy;
}

GameObject* Scene::Instantiate(const GameObject& original, Transform* parent) {
    return Adopt(Clone(original), parent);
}

size_t Scene::KeptComponents(const TypeInfo& type) const {
    size_t n = 0;
    for (int id : ClassesOf(type)) n += m_Pool.KeptComponents(id);
    return n;
}

void Scene::ReserveSpawns(const GameObject& original, size_t copies, Transform* parent) {
    if (copies == 0 || !original.IsTemplate()) return;
    m_Pool.Reserve(original, copies);
    std::erase_if(m_ChildRooms, [](const ChildRoom& r) { return !r.atRoot && !r.holder; });
    auto room = std::find_if(m_ChildRooms.begin(), m_ChildRooms.end(), [parent](const ChildRoom& r) {
        return parent ? r.holder.get() == &parent->gameObject() : r.atRoot;
    });
    if (room == m_ChildRooms.end()) {
        m_ChildRooms.push_back({parent ? Ref<GameObject>(&parent->gameObject()) : Ref<GameObject>(), !parent, 0});
        room = m_ChildRooms.end() - 1;
    }
    room->copies += copies;
    auto& children = parent ? parent->m_Children : m_Roots;
    children.reserve(children.size() + room->copies);
    MakeRoom();
}

void Scene::ReleaseSpawns(const GameObject& original, size_t copies, Transform* parent) {
    m_Pool.Release(original, copies);
    for (ChildRoom& r : m_ChildRooms)
        if (parent ? r.holder.get() == &parent->gameObject() : r.atRoot) r.copies -= std::min(r.copies, copies);
}

// Every kept copy may be in the scene at once; what is in it now stays. A list's reach is then
// what it holds now plus what the kept copies would add to it.
void Scene::MakeRoom() {
    const size_t parts = m_Pool.KeptComponents();
    if (m_ByClass.size() < m_Pool.KeptClassBound()) m_ByClass.resize(m_Pool.KeptClassBound());
    for (size_t id = 0; id < m_ByClass.size(); ++id)
        m_ByClass[id].reserve(m_ByClass[id].size() + m_Pool.KeptComponents(static_cast<int>(id)));
    for (RunList& list : m_Lists) list.items.reserve(list.items.size() + parts);
    // Activations during a step wait in the pending list, first steps in the start queue; each
    // trades its buffer with a spare.
    for (auto* list : {&m_Pending, &m_PendingSpare, &m_StartQueue, &m_StartBatch}) list->reserve(list->size() + parts);
    // A copy is due for destruction at most twice at once (its timer, and an early end such as a hit).
    const size_t destroys = m_Destroys.size() + 2 * m_Pool.KeptCount();
    m_Destroys.reserve(destroys);
    m_DueDestroys.reserve(destroys);
    if (onRoomMade) onRoomMade(*this);
}

GameObject* Scene::Spawn(const GameObject& original, Transform* parent) {
    if (!original.IsTemplate()) return Instantiate(original, parent);
    return Adopt(m_Pool.Take(original), parent);
}

void Scene::AdoptScene(std::vector<std::unique_ptr<GameObject>> roots) {
    std::vector<GameObject*> added;
    for (auto& r : roots) {
        added.push_back(r.get());
        Attach(std::move(r), nullptr);
    }
    // A scene starts in execution order: every component's creation and activation steps run
    // group by group (smaller order first), in hierarchy order within a group.
    std::vector<Component*> all;
    for (GameObject* g : added) g->GetComponentsInChildren<Component>(all, false);
    std::stable_sort(all.begin(), all.end(),
                     [](Component* a, Component* b) { return a->ExecutionOrder() < b->ExecutionOrder(); });
    std::vector<Ref<Component>> refs(all.begin(), all.end());
    for (auto& ref : refs) {
        Component* c = ref.get();
        if (!c || !c->gameObject().activeInHierarchy()) continue;
        if (!c->m_Awoken) {
            c->m_Awoken = true;
            Guard(c, "Awake", [&] { c->Awake(); });
        }
        if (c->m_Enabled && !c->m_EnabledState && c->gameObject().activeInHierarchy()) EnableComponent(*c);
    }
    // Objects created meanwhile under scene objects were activated when they were created.
}

void Scene::ActivateHierarchy(GameObject& object) {
    // Parent first; each component gets its creation step, then its activation step.
    for (size_t i = 0; i < object.m_Components.size(); ++i) {
        Component* c = object.m_Components[i].get();
        if (!object.activeInHierarchy()) return;
        if (!c->m_Awoken) {
            c->m_Awoken = true;
            Guard(c, "Awake", [&] { c->Awake(); });
        }
        if (c->m_Enabled && !c->m_EnabledState && object.activeInHierarchy()) EnableComponent(*c);
    }
    auto& children = object.transform().m_Children;
    for (size_t i = 0; i < children.size(); ++i) {
        GameObject* child = children[i].get();
        if (child->m_ActiveSelf && object.activeInHierarchy()) ActivateHierarchy(*child);
    }
}

void Scene::DeactivateHierarchy(GameObject& object) {
    for (size_t i = 0; i < object.m_Components.size(); ++i) {
        Component* c = object.m_Components[i].get();
        if (c->m_EnabledState) DisableComponent(*c);
    }
    auto& children = object.transform().m_Children;
    for (size_t i = 0; i < children.size(); ++i)
        if (children[i]->m_ActiveSelf) DeactivateHierarchy(*children[i]);
}

unsigned char Scene::IdleBit(Step s) {
    switch (s) {
    case FixedUpdateStep: return Component::IdleFixedUpdate;
    case UpdateStep: return Component::IdleUpdate;
    case LateUpdateStep: return Component::IdleLateUpdate;
    case EveryStep: return 0;
    }
    return 0;
}

// What a class does not use is known once one of its components reached the base step; a class
// that shares its base's type description is judged component by component.
unsigned char Scene::IdleSteps(const Component& c) const {
    const TypeInfo& type = c.GetType();
    if (type.cppType != &typeid(c)) return c.m_IdleSteps;
    const size_t id = static_cast<size_t>(type.Id());
    return static_cast<unsigned char>(c.m_IdleSteps | (id < m_IdleByClass.size() ? m_IdleByClass[id] : 0));
}

void Scene::NoteIdle(const Component& c) {
    const TypeInfo& type = c.GetType();
    if (type.cppType != &typeid(c)) return;
    const size_t id = static_cast<size_t>(type.Id());
    if (id >= m_IdleByClass.size()) m_IdleByClass.resize(id + 1, 0);
    m_IdleByClass[id] |= c.m_IdleSteps;
}

// Into the run order and the lists of the steps it uses: after everything of a smaller or equal
// execution order, so equal orders run in activation order.
void Scene::Insert(Component& c) {
    c.m_RunOrder = c.ExecutionOrder();
    InsertInto(EveryStep, c);
    const unsigned char idle = IdleSteps(c);
    for (Step s : {FixedUpdateStep, UpdateStep, LateUpdateStep})
        if (!(idle & IdleBit(s))) InsertInto(s, c);
}

void Scene::InsertInto(Step list, Component& c) {
    auto& items = m_Lists[list].items;
    // Lists hold no holes here. Most join behind everything (an order no smaller than the last's).
    if (items.empty() || items.back()->m_RunOrder <= c.m_RunOrder) {
        c.m_RunSlot[list] = static_cast<int>(items.size());
        items.push_back(&c);
        return;
    }
    auto later = [](Component* a, Component* b) { return a->m_RunOrder < b->m_RunOrder; };
    const auto at = items.insert(std::upper_bound(items.begin(), items.end(), &c, later), &c);
    for (auto i = at; i != items.end(); ++i) (*i)->m_RunSlot[list] = static_cast<int>(i - items.begin());
}

void Scene::Unlist(Step list, Component& c) {
    int& slot = c.m_RunSlot[list];
    if (slot < 0) return;
    RunList& run = m_Lists[list];
    run.items[static_cast<size_t>(slot)] = nullptr;
    run.firstHole = std::min(run.firstHole, static_cast<size_t>(slot));
    slot = -1;
}

void Scene::EnableComponent(Component& c) {
    if (c.m_EnabledState) return;
    c.m_EnabledState = true;
    c.m_EnableSerial = ++m_Serial;
    if (m_Iterating > 0) m_Pending.push_back(&c);
    else {
        Compact();
        Insert(c);
    }
    if (!c.m_Started) m_StartQueue.push_back(&c);
    Guard(&c, "OnEnable", [&] { c.OnEnable(); });
}

void Scene::DisableComponent(Component& c) {
    if (!c.m_EnabledState) return;
    c.m_EnabledState = false;
    ++m_Disables;
    Forget(c);
    Guard(&c, "OnDisable", [&] { c.OnDisable(); });
}

void Scene::Forget(Component& c) {
    for (Step list : {FixedUpdateStep, UpdateStep, LateUpdateStep, EveryStep}) Unlist(list, c);
    if (!m_Pending.empty()) std::erase(m_Pending, &c);
    if (!m_StartQueue.empty()) std::erase(m_StartQueue, &c);
}

void Scene::MergePending() {
    if (m_Iterating > 0 || m_Pending.empty()) return;
    Compact();
    // The list and its spare trade buffers, so steady frames allocate nothing.
    std::vector<Component*> pending = std::move(m_PendingSpare);
    pending.clear();
    pending.swap(m_Pending);
    for (Component* c : pending) Insert(*c);
    pending.clear();
    if (pending.capacity() > m_PendingSpare.capacity()) m_PendingSpare = std::move(pending);
}

void Scene::Compact() {
    if (m_Iterating > 0) return;
    for (Step s : {FixedUpdateStep, UpdateStep, LateUpdateStep, EveryStep}) {
        RunList& list = m_Lists[s];
        if (list.firstHole == RunList::NoHole) continue;
        const auto from = list.items.begin() + static_cast<std::ptrdiff_t>(list.firstHole);
        list.items.erase(std::remove(from, list.items.end(), nullptr), list.items.end());
        for (size_t i = list.firstHole; i < list.items.size(); ++i) list.items[i]->m_RunSlot[s] = static_cast<int>(i);
        list.firstHole = RunList::NoHole;
    }
}

void Scene::RunStarts() {
    while (!m_StartQueue.empty()) {
        // The batch and the queue trade buffers, so steady frames allocate nothing.
        std::vector<Component*> batch = std::move(m_StartBatch);
        batch.clear();
        batch.swap(m_StartQueue);
        // Mostly already in order; the stable sort would take a buffer every time.
        auto earlier = [](Component* a, Component* b) { return a->ExecutionOrder() < b->ExecutionOrder(); };
        if (!std::is_sorted(batch.begin(), batch.end(), earlier)) std::stable_sort(batch.begin(), batch.end(), earlier);
        for (size_t i = 0; i < batch.size(); ++i) {
            Component* c = batch[i];
            if (!c) continue;
            if (c->m_Started || !c->m_EnabledState) continue;
            c->m_Started = true;
            const unsigned long disables = m_Disables;
            ++m_Iterating;
            Guard(c, "Start", [&] { c->Start(); });
            --m_Iterating;
            // A component disabled by an earlier Start must not be started from this batch (not
            // even if enabled again since: that queued it for the next).
            if (m_Disables != disables)
                for (size_t j = i + 1; j < batch.size(); ++j)
                    if (batch[j] && !batch[j]->m_EnabledState) batch[j] = nullptr;
        }
        batch.clear();
        if (batch.capacity() > m_StartBatch.capacity()) m_StartBatch = std::move(batch);
        MergePending();
    }
}

template <class Fn> void Scene::RunPhase(Step which, Fn&& call, const char* step, unsigned char idleBit) {
    RunStarts();
    MergePending();
    ++m_Iterating;
    std::vector<Component*>& list = m_Lists[which].items;
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (!c || (c->m_QuietSteps & idleBit)) continue;
        const unsigned reached = Component::s_IdleReached;
        Guard(c, step, [&] { call(*c); });
        // It reached the base step, which does nothing: its class does not use this step.
        if (Component::s_IdleReached != reached && idleBit && i < list.size() && list[i] == c &&
            (c->m_IdleSteps & idleBit)) {
            NoteIdle(*c);
            Unlist(which, *c);
        }
    }
    --m_Iterating;
    Compact();
    MergePending();
}

void Scene::RunFixedUpdate() {
    RunPhase(FixedUpdateStep, [](Component& c) { c.FixedUpdate(); }, "FixedUpdate", Component::IdleFixedUpdate);
}
void Scene::RunUpdate() {
    RunPhase(UpdateStep, [](Component& c) { c.Update(); }, "Update", Component::IdleUpdate);
}
void Scene::RunLateUpdate() {
    RunPhase(LateUpdateStep, [](Component& c) { c.LateUpdate(); }, "LateUpdate", Component::IdleLateUpdate);
}
void Scene::BroadcastFocus(bool hasFocus) {
    RunPhase(EveryStep, [hasFocus](Component& c) { c.OnApplicationFocus(hasFocus); }, "OnApplicationFocus", 0);
}
void Scene::BroadcastPause(bool paused) {
    RunPhase(EveryStep, [paused](Component& c) { c.OnApplicationPause(paused); }, "OnApplicationPause", 0);
}
void Scene::ForEachActive(const std::function<void(Component&)>& fn) {
    MergePending();
    ++m_Iterating;
    const std::vector<Component*>& all = m_Lists[EveryStep].items;
    const size_t n = all.size();
    for (size_t i = 0; i < n; ++i)
        if (all[i]) fn(*all[i]);
    --m_Iterating;
    Compact();
}

GameObject* Scene::Find(const std::string& name) const {
    std::function<GameObject*(GameObject&)> visit = [&](GameObject& g) -> GameObject* {
        if (g.name == name) return &g;
        for (auto& c : g.transform().m_Children)
            if (GameObject* r = visit(*c)) return r;
        return nullptr;
    };
    for (auto& r : m_Roots)
        if (GameObject* g = visit(*r)) return g;
    return nullptr;
}

void Scene::Destroy(GameObject* object, float delay) {
    if (!object || object->IsTemplate()) return;
    if (delay <= 0) object->m_DestroyScheduled = true;
    Schedule({Ref<GameObject>(object), {}, m_Now + std::max(0.0f, delay), 0});
}

void Scene::Destroy(Component* component) {
    if (!component || !component->HasGameObject()) return;
    Schedule({{}, Ref<Component>(component), m_Now, 0});
}

void Scene::Schedule(PendingDestroy d) {
    d.serial = m_DestroySerial++;
    m_Destroys.push_back(std::move(d));
    std::push_heap(m_Destroys.begin(), m_Destroys.end(), DueLater);
    m_NextDestroy = m_Destroys.front().at;
}

void Scene::CallDestroy(GameObject& object) {
    for (auto& child : object.transform().m_Children) CallDestroy(*child);
    for (auto& c : object.m_Components) {
        Forget(*c);
        if (c->m_Awoken) Guard(c.get(), "OnDestroy", [&] { c->OnDestroy(); });
    }
}

void Scene::DestroyNow(GameObject& object) {
    if (object.activeInHierarchy()) DeactivateHierarchy(object);
    CallDestroy(object);
    Transform* parent = object.transform().m_Parent;
    auto& list = parent ? parent->m_Children : m_Roots;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &object; });
    if (it != list.end()) {
        UnregisterTree(object);
        std::unique_ptr<GameObject> doomed = std::move(*it);
        list.erase(it);
        GameObject::NoteStructureEdit(*doomed);
        // A pooled copy is kept for the next spawn of its template rather than freed.
        if (!m_Clearing && m_Pool.Keep(doomed)) return;
        doomed.reset();
    }
}

void Scene::ProcessDestroys(float now) {
    m_Now = now;
    // Most frames nothing is due: the delayed ones wait, unlooked at, until the first of them is.
    if (now < m_NextDestroy) return;
    // Destroying may schedule more destruction (OnDestroy handlers); loop until settled.
    for (int round = 0; round < 8 && !m_Destroys.empty(); ++round) {
        // The due ones come off the top and go in the order they were asked for; the scratch list
        // is reused.
        std::vector<PendingDestroy> due = std::move(m_DueDestroys);
        due.clear();
        while (!m_Destroys.empty() && m_Destroys.front().at <= now) {
            std::pop_heap(m_Destroys.begin(), m_Destroys.end(), DueLater);
            due.push_back(std::move(m_Destroys.back()));
            m_Destroys.pop_back();
        }
        m_NextDestroy = m_Destroys.empty() ? std::numeric_limits<float>::infinity() : m_Destroys.front().at;
        if (due.empty()) {
            m_DueDestroys = std::move(due);
            break;
        }
        std::sort(due.begin(), due.end(), [](const PendingDestroy& a, const PendingDestroy& b) { return a.serial < b.serial; });
        for (auto& d : due) {
            if (GameObject* g = d.object.get()) DestroyNow(*g);
            else if (Component* c = d.component.get()) {
                GameObject& owner = c->gameObject();
                if (c->m_EnabledState) DisableComponent(*c);
                Forget(*c);
                if (c->m_Awoken) Guard(c, "OnDestroy", [&] { c->OnDestroy(); });
                Unregister(*c);
                const bool shapes = c->ShapesHierarchyLookups();
                std::erase_if(owner.m_Components, [&](auto& p) { return p.get() == c; });
                if (shapes) GameObject::NoteStructureEdit();
            }
        }
        due.clear();
        if (due.capacity() > m_DueDestroys.capacity()) m_DueDestroys = std::move(due);
    }
}

void Scene::Clear() {
    m_Clearing = true;
    while (!m_Roots.empty()) DestroyNow(*m_Roots.back());
    m_Clearing = false;
    m_Pool.Clear();
    m_Destroys.clear();
    m_NextDestroy = std::numeric_limits<float>::infinity();
    for (RunList& list : m_Lists) {
        for (Component* c : list.items)
            if (c) std::fill(std::begin(c->m_RunSlot), std::end(c->m_RunSlot), -1);
        list.items.clear();
        list.firstHole = RunList::NoHole;
    }
    m_Pending.clear();
    m_StartQueue.clear();
}

} // namespace engine
