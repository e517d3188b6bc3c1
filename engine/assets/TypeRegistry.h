#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/scene/BindableMethods.h"

namespace engine {

// Builds components and data assets by their class name, for templates loaded from JSON.
class TypeRegistry {
public:
    using Factory = std::function<std::unique_ptr<Object>()>;

    // Registers a class; the result names the operations that templates may bind UI events to:
    //   types.Register<StartView>().Method("StartGame", &StartView::StartGame);
    template <class T> struct Registration {
        template <class Fn> Registration& Method(const std::string& name, Fn fn) {
            BindableMethods::Add<T>(name, fn);
            return *this;
        }
    };
    template <class T> Registration<T> Register() {
        if constexpr (!std::is_abstract_v<T>) m_Factories[T::StaticType().name] = [] { return std::make_unique<T>(); };
        return {};
    }
    void Register(const std::string& name, Factory f) { m_Factories[name] = std::move(f); }
    bool Has(const std::string& name) const { return m_Factories.count(name) > 0; }
    // Throws std::invalid_argument for an unknown name.
    std::unique_ptr<Object> Create(const std::string& name) const;

private:
    std::map<std::string, Factory> m_Factories;
};

} // namespace engine
