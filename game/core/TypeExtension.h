#pragma once
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace skyace {

class TypeExtension {
public:
    // Simple class names of `type` and its bases, stopping at the first class that is `assignType`
    // or one of its bases (not listed).
    static std::vector<std::string> GetHierarchyTypeNames(const engine::TypeInfo& type,
                                                          const engine::TypeInfo& assignType) {
        std::vector<std::string> names;
        for (const engine::TypeInfo* t = &type; t; t = t->base) {
            if (assignType.IsA(*t)) break;
            names.emplace_back(t->name);
        }
        return names;
    }
    template <class AssignType> static std::vector<std::string> GetHierarchyTypeNames(const engine::TypeInfo& type) {
        return GetHierarchyTypeNames(type, AssignType::StaticType());
    }
};

} // namespace skyace
