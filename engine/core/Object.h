#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace engine {

class Reflector;

// Runtime class description: the simple class name and the base class, so the game can list a
// component's class hierarchy by name and type checks walk a short chain of pointers instead of the
// language's run-time type search.
struct TypeInfo {
    const char* name;
    const TypeInfo* base;
    // The language's type of the class that declared this description.
    const std::type_info* cppType;
    // The classes whose FixedUpdate, Update and LateUpdate (in that order) the class runs: the last
    // to declare each along its chain of bases; null where it has none or it is not known.
    using StepDeclarers = std::array<const std::type_info*, 3>;
    StepDeclarers stepDeclarers{};

    TypeInfo(const char* n, const TypeInfo* b, const std::type_info& t) : name(n), base(b), cppType(&t) {}
    TypeInfo(const char* n, const TypeInfo* b, const std::type_info& t, StepDeclarers steps)
        : name(n), base(b), cppType(&t), stepDeclarers(steps) {}
    TypeInfo(const TypeInfo&) = delete;

    bool IsA(const TypeInfo& other) const {
        for (const TypeInfo* t = this; t; t = t->base)
            if (t == &other) return true;
        return false;
    }
    // A small number of its own, given on first use, that indexes per-class caches.
    int Id() const {
        if (m_Id < 0) {
            m_Id = static_cast<int>(Numbered().size());
            Numbered().push_back(this);
        }
        return m_Id;
    }
    // Every class given a number so far, by number.
    static const std::vector<const TypeInfo*>& All() { return Numbered(); }

private:
    static std::vector<const TypeInfo*>& Numbered() {
        static std::vector<const TypeInfo*> all;
        return all;
    }
    mutable int m_Id = -1;
};

// Shared by an object and every handle to it; cleared when the object is destroyed. A pooled object
// is recycled rather than destroyed: each new life bumps the generation, so handles taken in an
// earlier life test false for good.
struct Life {
    bool alive = true;
    unsigned generation = 0;
};

// One life of an object, held by whatever must notice its end (delayed calls, tweens).
struct LifeToken {
    std::shared_ptr<Life> life;
    unsigned generation = 0;
    bool Alive() const { return life && life->alive && life->generation == generation; }
};

// Base of everything that lives in the scene or is loaded as an asset.
class Object {
public:
    Object() : m_Life(std::make_shared<Life>()) {}
    // A copy is a new object: it never shares identity with its source.
    Object(const Object& other) : name(other.name), m_Life(std::make_shared<Life>()) {}
    virtual ~Object() { m_Life->alive = false; }

    using SkyClass = Object;
    static const TypeInfo& StaticType() {
        static const TypeInfo info{"Object", nullptr, typeid(Object)};
        return info;
    }
    virtual const TypeInfo& GetType() const { return StaticType(); }
    const char* TypeName() const { return GetType().name; }

    // A deep copy of this object's own fields (no hierarchy); none for abstract classes.
    virtual std::unique_ptr<Object> CloneObject() const { return nullptr; }
    // Names every authored field once: loading, copying and reference remapping all go through here.
    virtual void Reflect(Reflector&) {}

    // Pooled objects: whether this class can be reset to an original's state in place, and the
    // reset itself (every field as a fresh copy of `original` would have it; identity kept).
    virtual bool IsRecyclable() const { return false; }
    virtual void ResetFrom(const Object& /*original*/) {}

    const std::shared_ptr<Life>& GetLife() const { return m_Life; }
    LifeToken Token() const { return {m_Life, m_Life->generation}; }
    bool IsAlive() const { return m_Life->alive; }

    std::string name;

protected:
    // Assignment copies the authored state only; identity (the life) stays. Recyclable classes
    // build their reset on it.
    Object& operator=(const Object& other) {
        name = other.name;
        return *this;
    }
    // An object that shares its owner's lifetime (a transform and its scene object): made with
    // the owner's life rather than given it afterwards, so no life of its own is made and dropped.
    explicit Object(std::shared_ptr<Life> shared) : m_Life(std::move(shared)) {}
    void MarkDead() { m_Life->alive = false; }

private:
    friend class TemplatePool;
    // The end of one life of a pooled object and the start of the next.
    void Retire() {
        m_Life->alive = false;
        ++m_Life->generation;
    }
    void Revive() {
        ++m_Life->generation;
        m_Life->alive = true;
    }

    std::shared_ptr<Life> m_Life;
};

// A handle that tests false once its object is destroyed. T may be an interface.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* ptr) : m_Ptr(ptr) {
        if (ptr) {
            const Object* obj = AsObject(ptr);
            if (obj) {
                m_Life = obj->GetLife();
                m_Generation = m_Life->generation;
            } else {
                m_Ptr = nullptr;
            }
        }
    }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : m_Life(other.LifeBlock()), m_Ptr(other.Raw()), m_Generation(other.Generation()) {}

    T* get() const { return (m_Life && m_Life->alive && m_Life->generation == m_Generation) ? m_Ptr : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    // True when the handle once pointed at something (alive or not).
    bool IsSet() const { return m_Ptr != nullptr; }
    void Reset() {
        m_Life.reset();
        m_Ptr = nullptr;
        m_Generation = 0;
    }

    // Identity comparison; a dead handle still equals a handle to the same dead object, though not
    // one to a later life of a recycled object.
    template <class U> bool operator==(const Ref<U>& other) const {
        return AddressOf(m_Ptr) == AddressOf(other.Raw()) && m_Generation == other.Generation();
    }
    bool operator==(const T* other) const { return get() == other; }

    const std::shared_ptr<Life>& LifeBlock() const { return m_Life; }
    T* Raw() const { return m_Ptr; }
    unsigned Generation() const { return m_Generation; }

private:
    template <class U> static const Object* AsObject(U* p) {
        if constexpr (std::is_base_of_v<Object, U>) return p;
        else return dynamic_cast<const Object*>(p);
    }
    template <class U> static const void* AddressOf(U* p) {
        if (!p) return nullptr;
        if constexpr (std::is_base_of_v<Object, U>) return static_cast<const Object*>(p);
        else return dynamic_cast<const void*>(p);
    }

    std::shared_ptr<Life> m_Life;
    T* m_Ptr = nullptr;
    unsigned m_Generation = 0;
};

template <class T> bool IsAlive(const Ref<T>& r) { return static_cast<bool>(r); }

namespace detail {
// A class that names its own runtime type (the type macros below, or by hand like Object).
template <class T>
concept DeclaresType = requires { typename T::SkyClass; } && std::is_same_v<typename T::SkyClass, std::remove_cv_t<T>>;

// The class that declares a member function taking nothing: the type of &C::F names it.
template <class D> const std::type_info* DeclarerOf(void (D::*)()) { return &typeid(D); }
template <class C> TypeInfo::StepDeclarers StepDeclarersOf() {
    TypeInfo::StepDeclarers out{};
    if constexpr (requires { DeclarerOf(&C::FixedUpdate); }) out[0] = DeclarerOf(&C::FixedUpdate);
    if constexpr (requires { DeclarerOf(&C::Update); }) out[1] = DeclarerOf(&C::Update);
    if constexpr (requires { DeclarerOf(&C::LateUpdate); }) out[2] = DeclarerOf(&C::LateUpdate);
    return out;
}

// Where the part of type T (an interface, or a class without a type of its own) sits in an object:
// the same for every object of one concrete class, so it is looked up once per class and kept.
template <class T> const void* CastByOffset(const Object* o) {
    constexpr std::ptrdiff_t unknown = PTRDIFF_MIN, none = PTRDIFF_MAX;
    const TypeInfo& type = o->GetType();
    // A class that does not declare its type shares its base's description: ask the language.
    if (type.cppType != &typeid(*o)) return dynamic_cast<const T*>(o);
    static std::vector<std::ptrdiff_t> offsets;
    const size_t id = static_cast<size_t>(type.Id());
    if (id >= offsets.size()) offsets.resize(id + 1, unknown);
    std::ptrdiff_t& offset = offsets[id];
    if (offset == unknown) {
        const T* t = dynamic_cast<const T*>(o);
        offset = t ? reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(o) : none;
    }
    return offset == none ? nullptr : reinterpret_cast<const char*>(o) + offset;
}
} // namespace detail

// The object as a T, or none: classes with a runtime type of their own are tested along the type
// chain, interfaces through a per-class cache, so per-frame look-ups never search the language's
// type tables.
template <class T> T* TypeCast(const Object* o) {
    using U = std::remove_cv_t<T>;
    if (!o) return nullptr;
    if constexpr (std::is_base_of_v<Object, U> && detail::DeclaresType<U>) {
        if (!o->GetType().IsA(U::StaticType())) return nullptr;
        return const_cast<U*>(static_cast<const U*>(o));
    } else {
        return static_cast<U*>(const_cast<void*>(detail::CastByOffset<U>(o)));
    }
}

} // namespace engine

// Declares a concrete class's runtime type and its copy operation.
#define SKY_TYPE(Class, Base)                                                                                \
public:                                                                                                      \
    using Super = Base;                                                                                      \
    using SkyClass = Class;                                                                                  \
    static const ::engine::TypeInfo& StaticType() {                                                         \
        static const ::engine::TypeInfo info{#Class, &Base::StaticType(), typeid(Class),                    \
                                             ::engine::detail::StepDeclarersOf<Class>()};                   \
        return info;                                                                                         \
    }                                                                                                        \
    const ::engine::TypeInfo& GetType() const override { return StaticType(); }                             \
    std::unique_ptr<::engine::Object> CloneObject() const override { return std::make_unique<Class>(*this); } \
                                                                                                             \
private:

// Declares a class whose instances a template pool may recycle: resetting one assigns the original
// to it. Templates never run, so assigning one leaves every field as a fresh copy has it, provided
// the class's copy assignment copies what its copy constructor copies (deep where that one is deep)
// and leaves the lifecycle alone.
#define SKY_RECYCLABLE(Class)                                                                                \
public:                                                                                                      \
    bool IsRecyclable() const override { return true; }                                                     \
    void ResetFrom(const ::engine::Object& original) override { *this = static_cast<const Class&>(original); } \
                                                                                                             \
private:

// The same for abstract classes, which cannot be copied on their own.
#define SKY_ABSTRACT_TYPE(Class, Base)                                                                       \
public:                                                                                                      \
    using Super = Base;                                                                                      \
    using SkyClass = Class;                                                                                  \
    static const ::engine::TypeInfo& StaticType() {                                                         \
        static const ::engine::TypeInfo info{#Class, &Base::StaticType(), typeid(Class)};                   \
        return info;                                                                                         \
    }                                                                                                        \
    const ::engine::TypeInfo& GetType() const override { return StaticType(); }                             \
                                                                                                             \
private:
