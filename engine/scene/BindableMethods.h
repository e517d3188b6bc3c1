#pragma once
#include <functional>
#include <map>
#include <string>

#include "engine/assets/Reflect.h"
#include "engine/scene/Component.h"

namespace engine {

// The public operations of component classes that templates may bind UI events to, by class name
// and method name. An operation takes no argument or one int, float, bool or string. The table is
// process-wide: a class's operations are the same in every engine.
class BindableMethods {
public:
    enum class Param { None, Int, Float, Bool, String };
    struct Method {
        Param param = Param::None;
        std::function<void(Component&, const Variant&)> call;
    };

    // Operations of class C, declared there or inherited from B. An operation's result, if it has
    // one, is dropped: a bound event has nowhere to take it.
    template <class C, class R, class B> static void Add(const std::string& name, R (B::*fn)()) {
        Put<C>(name, Param::None, [fn](C& c, const Variant&) { (c.*fn)(); });
    }
    template <class C, class R, class B> static void Add(const std::string& name, R (B::*fn)(int)) {
        Put<C>(name, Param::Int, [fn](C& c, const Variant& v) { (c.*fn)(std::get<int>(v)); });
    }
    template <class C, class R, class B> static void Add(const std::string& name, R (B::*fn)(float)) {
        Put<C>(name, Param::Float, [fn](C& c, const Variant& v) {
            (c.*fn)(std::holds_alternative<int>(v) ? static_cast<float>(std::get<int>(v)) : std::get<float>(v));
        });
    }
    template <class C, class R, class B> static void Add(const std::string& name, R (B::*fn)(bool)) {
        Put<C>(name, Param::Bool, [fn](C& c, const Variant& v) { (c.*fn)(std::get<bool>(v)); });
    }
    template <class C, class R, class B> static void Add(const std::string& name, R (B::*fn)(const std::string&)) {
        Put<C>(name, Param::String, [fn](C& c, const Variant& v) { (c.*fn)(std::get<std::string>(v)); });
    }
    template <class C, class R, class B> static void Add(const std::string& name, R (B::*fn)(std::string)) {
        Put<C>(name, Param::String, [fn](C& c, const Variant& v) { (c.*fn)(std::get<std::string>(v)); });
    }

    // The method on the class or, failing that, on its nearest base class that has it; none when
    // no class of the hierarchy has it.
    static const Method* Find(const TypeInfo& type, const std::string& name);
    // Whether an argument can be passed to a method taking `param`.
    static bool Accepts(Param param, const Variant& argument);
    static const char* ParamName(Param param);

    template <class T> static Param ParamOf() {
        if constexpr (std::is_same_v<T, int>) return Param::Int;
        else if constexpr (std::is_same_v<T, float>) return Param::Float;
        else if constexpr (std::is_same_v<T, bool>) return Param::Bool;
        else if constexpr (std::is_same_v<T, std::string>) return Param::String;
        else return Param::None;
    }

private:
    template <class C> static void Put(const std::string& name, Param param, std::function<void(C&, const Variant&)> fn) {
        Method m;
        m.param = param;
        m.call = [fn = std::move(fn)](Component& c, const Variant& v) {
            if (auto* target = dynamic_cast<C*>(&c)) fn(*target, v);
        };
        Table()[C::StaticType().name][name] = std::move(m);
    }
    static std::map<std::string, std::map<std::string, Method>>& Table();
};

} // namespace engine
