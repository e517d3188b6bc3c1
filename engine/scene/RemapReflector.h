#pragma once
#include "engine/assets/Reflect.h"

namespace engine {

// Points handles that refer into an original hierarchy at the matching parts of its copy.
// `Lookup` maps an original part to the copy's, or to null when the handle points outside.
template <class Lookup> class RemapReflector final : public Reflector {
public:
    explicit RemapReflector(const Lookup& lookup) : m_Lookup(lookup) {}
    void Field(const char*, int&) override {}
    void Field(const char*, float&) override {}
    void Field(const char*, bool&) override {}
    void Field(const char*, std::string&) override {}
    void Field(const char*, Vector2&) override {}
    void Field(const char*, Vector3&) override {}
    void Field(const char*, Color&) override {}
    void Field(const char*, Curve&) override {}
    void RefField(const char*, RefAccess a) override {
        Object* o = a.get();
        if (!o) return;
        if (Object* mapped = m_Lookup(o)) a.set(mapped);
    }
    bool BeginList(const char*, size_t&) override { return true; }
    void BeginElement(size_t) override {}
    void EndElement() override {}
    void EndList() override {}
    bool BeginRecord(const char*) override { return true; }
    void EndRecord() override {}
    bool RefsOnly() const override { return true; }

private:
    const Lookup& m_Lookup;
};

} // namespace engine
