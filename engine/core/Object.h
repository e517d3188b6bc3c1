#pragma once
#include <memory>
#include <string>
#include <type_traits>

namespace engine {

class Reflector;

// Runtime class description: the simple class name and the base class, so the game can list a
// component's class hierarchy by name.
struct TypeInfo {
    const char* name;
    const TypeInfo* base;

    bool IsA(const TypeInfo& other) const {
        for (const TypeInfo* t = this; t; t = t->base)
            if (t == &other) return true;
        return false;
    }
};

// Shared by an object and every handle to it; cleared when the object is destroyed.
struct Life {
    bool alive = true;
};

// Base of everything that lives in the scene or is loaded as an asset.
class Object {
public:
    Object() : m_Life(std::make_shared<Life>()) {}
    // A copy is a new object: it never shares identity with its source.
    Object(const Object& other) : name(other.name), m_Life(std::make_shared<Life>()) {}
    Object& operator=(const Object&) = delete;
    virtual ~Object() { m_Life->alive = false; }

    static const TypeInfo& StaticType() {
        static const TypeInfo info{"Object", nullptr};
        return info;
    }
    virtual const TypeInfo& GetType() const { return StaticType(); }
    const char* TypeName() const { return GetType().name; }

    // A deep copy of this object's own fields (no hierarchy); none for abstract classes.
    virtual std::unique_ptr<Object> CloneObject() const { return nullptr; }
    // Names every authored field once: loading, copying and reference remapping all go through here.
    virtual void Reflect(Reflector&) {}

    const std::shared_ptr<Life>& GetLife() const { return m_Life; }
    bool IsAlive() const { return m_Life->alive; }

    std::string name;

protected:
    // Objects that share their owner's lifetime (a transform and its scene object).
    void ShareLife(const std::shared_ptr<Life>& life) { m_Life = life; }
    void MarkDead() { m_Life->alive = false; }

private:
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
            if (obj) m_Life = obj->GetLife();
            else m_Ptr = nullptr;
        }
    }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : m_Life(other.LifeBlock()), m_Ptr(other.Raw()) {}

    T* get() const { return (m_Life && m_Life->alive) ? m_Ptr : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    // True when the handle once pointed at something (alive or not).
    bool IsSet() const { return m_Ptr != nullptr; }
    void Reset() {
        m_Life.reset();
        m_Ptr = nullptr;
    }

    // Identity comparison; a dead handle still equals a handle to the same dead object.
    template <class U> bool operator==(const Ref<U>& other) const {
        return AddressOf(m_Ptr) == AddressOf(other.Raw());
    }
    bool operator==(const T* other) const { return get() == other; }

    const std::shared_ptr<Life>& LifeBlock() const { return m_Life; }
    T* Raw() const { return m_Ptr; }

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
};

template <class T> bool IsAlive(const Ref<T>& r) { return static_cast<bool>(r); }

} // namespace engine

// Declares a concrete class's runtime type and its copy operation.
#define SKY_TYPE(Class, Base)                                                                                \
public:                                                                                                      \
    using Super = Base;                                                                                      \
    static const ::engine::TypeInfo& StaticType() {                                                         \
        static const ::engine::TypeInfo info{#Class, &Base::StaticType()};                                  \
        return info;                                                                                         \
    }                                                                                                        \
    const ::engine::TypeInfo& GetType() const override { return StaticType(); }                             \
    std::unique_ptr<::engine::Object> CloneObject() const override { return std::make_unique<Class>(*this); } \
                                                                                                             \
private:

// The same for abstract classes, which cannot be copied on their own.
#define SKY_ABSTRACT_TYPE(Class, Base)                                                                       \
public:                                                                                                      \
    using Super = Base;                                                                                      \
    static const ::engine::TypeInfo& StaticType() {                                                         \
        static const ::engine::TypeInfo info{#Class, &Base::StaticType()};                                  \
        return info;                                                                                         \
    }                                                                                                        \
    const ::engine::TypeInfo& GetType() const override { return StaticType(); }                             \
                                                                                                             \
private:
