#pragma once
#include <string>
#include <vector>

#include "engine/assets/AssetError.h"
#include "engine/assets/Reflect.h"
#include "engine/core/Event.h"
#include "engine/scene/BindableMethods.h"

namespace engine {

// One listener bound in a template: an operation of a component, called by name, with an optional
// authored argument.
//   {"target": {"ref": "id", "component": "StartView"}, "method": "StartGame", "argument": 2}
struct Binding {
    Ref<Component> target;
    std::string method;
    Variant argument;

    void Reflect(Reflector& r) {
        r.Field("target", target);
        r.Field("method", method);
        r.Field("argument", argument);
    }
};

// An event that carries listeners bound in templates as well as listeners added in code. Raising it
// calls the bound operations first, in their authored order, then the code listeners. With one
// argument (a toggle's new state), a bound operation that takes that kind of value and has no
// authored argument receives the raised value.
template <class... Args> class BindableEvent {
    static_assert(sizeof...(Args) <= 1, "a bindable event passes at most one value");

public:
    std::vector<Binding> bindings;
    Event<Args...> listeners;

    template <class C, class M> void AddListener(C* obj, M C::*fn) { listeners.Add(obj, fn); }
    template <class C, class M> void RemoveListener(C* obj, M C::*fn) { listeners.Remove(obj, fn); }

    void Invoke(Args... args) {
        // Copy: a bound operation may destroy the object that owns this event.
        std::vector<Binding> bound = bindings;
        for (const Binding& b : bound) {
            Component* target = b.target.get();
            if (!target) continue;
            const BindableMethods::Method* m = BindableMethods::Find(target->GetType(), b.method);
            if (!m) continue;
            if (std::holds_alternative<std::monostate>(b.argument) && Dynamic(m->param)) {
                m->call(*target, Variant(args...));
            } else if (BindableMethods::Accepts(m->param, b.argument)) {
                m->call(*target, b.argument);
            }
        }
        listeners.Raise(args...);
    }

    // Throws AssetError when a binding has no target, names an operation the target's class does not
    // have, or gives an argument the operation cannot take. `where` names the event's owner.
    void Validate(const std::string& where) const {
        for (const Binding& b : bindings) {
            if (!b.target.IsSet())
                throw AssetError(where + ": the binding to '" + b.method + "' has no target");
            const Component* target = b.target.Raw();
            const char* cls = target->TypeName();
            const BindableMethods::Method* m = BindableMethods::Find(target->GetType(), b.method);
            if (!m)
                throw AssetError(where + ": unknown binding " + cls + "." + b.method + " (" + cls +
                                 " has no bindable operation '" + b.method + "')");
            bool none = std::holds_alternative<std::monostate>(b.argument);
            if (none && Dynamic(m->param)) continue;
            if (!BindableMethods::Accepts(m->param, b.argument))
                throw AssetError(where + ": the binding " + cls + "." + b.method + " takes " +
                                 BindableMethods::ParamName(m->param));
        }
    }

private:
    static bool Dynamic(BindableMethods::Param p) {
        if constexpr (sizeof...(Args) == 1) return p == BindableMethods::ParamOf<std::decay_t<Args>...>();
        else return false;
    }
};

} // namespace engine
