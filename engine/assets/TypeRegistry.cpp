/*
 * Makes an object by class name with the factory registered for it, throwing for unknown names.
 */
#include "engine/assets/TypeRegistry.h"

#include <stdexcept>

namespace engine {

std::unique_ptr<Object> TypeRegistry::Create(const std::string& name) const {
    auto it = m_Factories.find(name);
    if (it == m_Factories.end()) throw std::invalid_argument("unknown type '" + name + "'");
    return it->second();
}

} // namespace engine
