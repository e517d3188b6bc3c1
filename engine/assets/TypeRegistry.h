#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Object.h"

namespace engine {

// Builds components and data assets by their class name, for templates loaded from JSON.
class TypeRegistry {
public:
    using Factory = std::function<std::unique_ptr<Object>()>;

    template <class T> void Register() {
        m_Factories[T::StaticType().name] = [] { return std::make_unique<T>(); };
    }
    void Register(const std::string& name, Factory f) { m_Factories[name] = std::move(f); }
    bool Has(const std::string& name) const { return m_Factories.count(name) > 0; }
    // Throws std::invalid_argument for an unknown name.
    std::unique_ptr<Object> Create(const std::string& name) const;

private:
    std::map<std::string, Factory> m_Factories;
};

} // namespace engine
