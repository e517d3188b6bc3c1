#pragma once
#include <functional>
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

// An event with persistent listeners, authored with its object and kept for its whole life, and
// listeners added at run time, which RemoveAllListeners drops. Persistent ones are the operations
// bound in templates (`bindings`) and functions added in code with AddPersistentListener. Raising it
// calls the bindings in their authored order, then the persistent functions, then the run-time
// listeners. With one argument (a toggle's new state), a bound operation that takes that kind of
// value and has no authored argument receives the raised value.
template <class... Args> class BindableEvent {
    static_assert(sizeof...(Args) <= 1, "a bindable event passes at most one value");

public:
    std::vector<Binding> bindings;

    void AddPersistentListener(std::function<void(Args...)> fn) { m_Persistent.push_back(std::move(fn)); }
    void AddListener(std::function<void(Args...)> fn) { m_Runtime.Add(std::move(fn)); }
    template <class C, class M> void AddListener(C* obj, M C::*fn) { m_Runtime.Add(obj, fn); }
    template <class C, class M> void RemoveListener(C* obj, M C::*fn) { m_Runtime.Remove(obj, fn); }
    void RemoveAllListeners() { m_Runtime.Clear(); }
    size_t RuntimeListenerCount() const { return m_Runtime.Count(); }
    size_t PersistentListenerCount() const { return bindings.size() + m_Persistent.size(); }

    void Invoke(Args... args) {
        // Copies: a listener may destroy the object that owns this event.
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
        auto persistent = m_Persistent;
        for (auto& fn : persistent) fn(args...);
        m_Runtime.Raise(args...);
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
    std::vector<std::function<void(Args...)>> m_Persistent;
    Event<Args...> m_Runtime;

    static bool Dynamic(BindableMethods::Param p) {
        if constexpr (sizeof...(Args) == 1) return p == BindableMethods::ParamOf<std::decay_t<Args>...>();
        else return false;
    }
};

} // namespace engine
