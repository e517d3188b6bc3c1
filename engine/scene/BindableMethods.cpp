/*
 * Keeps the registered operations by class name, then method name. Add fills the table, Find
 * searches it up the base classes, and Accepts tells a caller whether an argument suits the
 * operation found.
 */
#include "engine/scene/BindableMethods.h"

namespace engine {

std::map<std::string, std::map<std::string, BindableMethods::Method>>& BindableMethods::Table() {
    // Built on first use, so registrations made during static initialisation find it ready.
    static std::map<std::string, std::map<std::string, Method>> table;
    return table;
}

const BindableMethods::Method* BindableMethods::Find(const TypeInfo& type, const std::string& name) {
    auto& table = Table();
    // A class with no entry is passed over, and a derived class's operation hides a base's of the
    // same name.
    for (const TypeInfo* t = &type; t; t = t->base) {
        auto cls = table.find(t->name);
        if (cls == table.end()) continue;
        auto m = cls->second.find(name);
        if (m != cls->second.end()) return &m->second;
    }
    return nullptr;
}

bool BindableMethods::Accepts(Param param, const Variant& a) {
    switch (param) {
    case Param::None: return std::holds_alternative<std::monostate>(a);
    case Param::Int: return std::holds_alternative<int>(a);
    // An integer passes too, as the stored call converts it: 2 becomes 2.0f.
    case Param::Float: return std::holds_alternative<int>(a) || std::holds_alternative<float>(a);
    case Param::Bool: return std::holds_alternative<bool>(a);
    case Param::String: return std::holds_alternative<std::string>(a);
    }
    return false;
}

const char* BindableMethods::ParamName(Param param) {
    switch (param) {
    case Param::None: return "no argument";
    case Param::Int: return "an integer";
    case Param::Float: return "a number";
    case Param::Bool: return "true or false";
    case Param::String: return "a string";
    }
    return "?";
}

} // namespace engine
