#pragma once
#include <concepts>
#include <functional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/assets/Sprite.h"
#include "engine/core/Object.h"
#include "engine/math/Curve.h"
#include "engine/math/Math.h"

namespace engine {

// Type-erased access to one handle field, so loaders and copiers can read and replace it.
struct RefAccess {
    const TypeInfo* expected = nullptr; // for messages; null for interfaces
    const char* expectedName = "";
    std::function<Object*()> get;
    std::function<bool(Object*)> set; // false when the object is of the wrong kind
};

// A value of one of the plain kinds, or none: an optional argument authored in a template.
using Variant = std::variant<std::monostate, int, float, bool, std::string>;

template <class S>
concept Reflectable = requires(S& s, Reflector& r) { s.Reflect(r); } && !std::is_base_of_v<Object, S>;

// Visits every authored field of an object or record by name. One Reflect method per class serves
// loading from JSON, writing save files and fixing references in copies.
// A null name means "the current element" (list items).
class Reflector {
public:
    virtual ~Reflector() = default;

    virtual void Field(const char* name, int& v) = 0;
    virtual void Field(const char* name, float& v) = 0;
    virtual void Field(const char* name, bool& v) = 0;
    virtual void Field(const char* name, std::string& v) = 0;
    virtual void Field(const char* name, Vector2& v) = 0;
    virtual void Field(const char* name, Vector3& v) = 0;
    virtual void Field(const char* name, Color& v) = 0;
    virtual void Field(const char* name, Curve& v) = 0;
    virtual void RefField(const char* name, RefAccess access) = 0;
    // A field whose kind the data decides; visitors that only care about handles ignore it.
    virtual void Field(const char* /*name*/, Variant& /*v*/) {}

    // Lists: the visitor may resize; then each element is visited with a null name.
    virtual bool BeginList(const char* name, size_t& size) = 0;
    virtual void BeginElement(size_t index) = 0;
    virtual void EndElement() = 0;
    virtual void EndList() = 0;

    // Nested records.
    virtual bool BeginRecord(const char* name) = 0;
    virtual void EndRecord() = 0;

    // Whether this visitor only cares about handles (lets big records skip work).
    virtual bool RefsOnly() const { return false; }

    // Images are authored and stored by their resource path.
    void Field(const char* name, Sprite& v) { Field(name, v.path); }

    template <class E>
        requires std::is_enum_v<E>
    void Field(const char* name, E& e) {
        int v = static_cast<int>(e);
        Field(name, v);
        e = static_cast<E>(v);
    }

    template <class T> void Field(const char* name, Ref<T>& ref) {
        RefAccess a;
        if constexpr (requires { T::StaticType(); }) a.expected = &T::StaticType();
        a.expectedName = ExpectedName<T>();
        a.get = [&ref]() -> Object* {
            T* p = ref.get();
            if (!p) return nullptr;
            if constexpr (std::is_base_of_v<Object, T>) return p;
            else return dynamic_cast<Object*>(p);
        };
        a.set = [&ref](Object* o) -> bool {
            if (!o) {
                ref.Reset();
                return true;
            }
            T* t = dynamic_cast<T*>(o);
            if (!t) return false;
            ref = Ref<T>(t);
            return true;
        };
        RefField(name, std::move(a));
    }

    template <Reflectable S> void Field(const char* name, S& s) {
        if (!BeginRecord(name)) return;
        s.Reflect(*this);
        EndRecord();
    }

    template <class T> void Field(const char* name, std::vector<T>& list) {
        size_t size = list.size();
        if (!BeginList(name, size)) return;
        if (size != list.size()) list.resize(size);
        for (size_t i = 0; i < list.size(); ++i) {
            BeginElement(i);
            ElementField(list[i]);
            EndElement();
        }
        EndList();
    }

private:
    template <class T> void ElementField(T& v) { Field(nullptr, v); }
    // std::vector<bool> hands out proxies.
    void ElementField(std::vector<bool>::reference v) {
        bool b = v;
        Field(nullptr, b);
        v = b;
    }
    template <class T> static const char* ExpectedName() {
        if constexpr (requires { T::StaticType(); }) return T::StaticType().name;
        else return "object";
    }
};

} // namespace engine
