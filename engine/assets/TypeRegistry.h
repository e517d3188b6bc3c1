#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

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
    // Only a class that copies as itself can be made by name: instantiating a template copies its
    // components, and a class declared abstract (SKY_ABSTRACT_TYPE) would be copied as its base.
    // Such a class may still be registered for the operations its subclasses inherit.
    template <class T> Registration<T> Register() {
        if constexpr (!std::is_abstract_v<T> && CopiesAsItself<T>)
            m_Factories[T::StaticType().name] = [] { return std::make_unique<T>(); };
        return {};
    }
    void Register(const std::string& name, Factory f) { m_Factories[name] = std::move(f); }
    bool Has(const std::string& name) const { return m_Factories.count(name) > 0; }
    // Every registered class name, sorted.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (auto& [name, factory] : m_Factories) names.push_back(name);
        return names;
    }
    // Throws std::invalid_argument for an unknown name.
    std::unique_ptr<Object> Create(const std::string& name) const;

private:
    // A class's own CloneObject has the class in its member-pointer type; an inherited one its base.
    template <class T>
    static constexpr bool CopiesAsItself = std::is_same_v<decltype(&T::CloneObject), std::unique_ptr<Object> (T::*)() const>;
    std::map<std::string, Factory> m_Factories;
};

} // namespace engine
