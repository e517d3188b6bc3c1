#pragma once
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/JsonDocument.h"
#include "engine/assets/Reflect.h"

namespace engine {

// Fills fields from a JSON object. Keys may come in any order; unknown keys are ignored and absent
// ones keep their current value. A value of the wrong type throws std::runtime_error naming the field.
// Handles are resolved through `resolveRef` (a JSON value such as {"ref": "..."} or {"asset": "..."}).
// `J` is nlohmann::json or a document's json_text::Value; both read the same.
template <class J> class BasicJsonReadReflector final : public Reflector {
public:
    using RefResolver = std::function<void(const J& value, RefAccess& access, const std::string& where)>;

    explicit BasicJsonReadReflector(const J& root, RefResolver resolver = {});
    // The reader keeps a pointer to `root`: a temporary would be gone before the first field.
    explicit BasicJsonReadReflector(J&& root, RefResolver resolver = {}) = delete;

    void Field(const char* name, int& v) override;
    void Field(const char* name, float& v) override;
    void Field(const char* name, bool& v) override;
    void Field(const char* name, std::string& v) override;
    void Field(const char* name, Vector2& v) override;
    void Field(const char* name, Vector3& v) override;
    void Field(const char* name, Color& v) override;
    void Field(const char* name, Curve& v) override;
    void Field(const char* name, Variant& v) override;
    void RefField(const char* name, RefAccess access) override;
    bool BeginList(const char* name, size_t& size) override;
    void BeginElement(size_t index) override;
    void EndElement() override;
    void EndList() override;
    bool BeginRecord(const char* name) override;
    void EndRecord() override;
    using Reflector::Field;

private:
    const J* Child(const char* name);
    std::string Where(const char* name) const;
    [[noreturn]] void Fail(const char* name, const std::string& what) const;

    // Where the reader is, for messages: a field name (names come from Reflect code and outlive
    // the visit) or a list index; the text is made only when a message needs it.
    struct PathPart {
        const char* name;
        size_t index;
    };
    static constexpr size_t NO_INDEX = static_cast<size_t>(-1);

    std::vector<const J*> m_Stack;
    std::vector<PathPart> m_Path;
    RefResolver m_Resolver;
};

extern template class BasicJsonReadReflector<nlohmann::json>;
extern template class BasicJsonReadReflector<json_text::Value>;
using JsonReadReflector = BasicJsonReadReflector<nlohmann::json>;
using DocumentReadReflector = BasicJsonReadReflector<json_text::Value>;

// Writes fields into a JSON object, keys in visiting order. Handles are written by `writeRef`
// (null when none is given). JSON has no infinity or NaN: such a float throws std::runtime_error
// naming the field, rather than turning into a null that no reader takes back.
class JsonWriteReflector final : public Reflector {
public:
    using RefWriter = std::function<nlohmann::ordered_json(Object*)>;
    explicit JsonWriteReflector(RefWriter writer = {});

    nlohmann::ordered_json& Result() { return m_Root; }

    void Field(const char* name, int& v) override { Put(name, v); }
    void Field(const char* name, float& v) override { Put(name, Finite(name, v)); }
    void Field(const char* name, bool& v) override { Put(name, v); }
    void Field(const char* name, std::string& v) override { Put(name, v); }
    void Field(const char* name, Vector2& v) override {
        Put(name, nlohmann::ordered_json::array({Finite(name, v.x), Finite(name, v.y)}));
    }
    void Field(const char* name, Vector3& v) override {
        Put(name, nlohmann::ordered_json::array({Finite(name, v.x), Finite(name, v.y), Finite(name, v.z)}));
    }
    void Field(const char* name, Color& v) override {
        Put(name, nlohmann::ordered_json::array({Finite(name, v.r), Finite(name, v.g), Finite(name, v.b),
                                                 Finite(name, v.a)}));
    }
    void Field(const char* name, Curve& v) override;
    void Field(const char* name, Variant& v) override;
    void RefField(const char* name, RefAccess access) override;
    bool BeginList(const char* name, size_t& size) override;
    void BeginElement(size_t index) override;
    void EndElement() override;
    void EndList() override;
    bool BeginRecord(const char* name) override;
    void EndRecord() override;
    using Reflector::Field;

private:
    // The shortest decimal that reads back as the same float, so files say 0.1 rather than
    // 0.10000000149011612.
    static double ShortestDouble(float v);
    // ShortestDouble(v) for a finite value; throws naming the field otherwise.
    double Finite(const char* name, float v) const;
    template <class V> void Put(const char* name, V&& v) {
        nlohmann::ordered_json& top = *m_Stack.back();
        if (name) top[name] = std::forward<V>(v);
        else top = std::forward<V>(v);
    }
    nlohmann::ordered_json m_Root = nlohmann::ordered_json::object();
    std::vector<nlohmann::ordered_json*> m_Stack;
    std::vector<std::string> m_Path; // for messages
    RefWriter m_Writer;
};

} // namespace engine
