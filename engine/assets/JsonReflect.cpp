#include "engine/assets/JsonReflect.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace engine {

using nlohmann::json;

JsonReadReflector::JsonReadReflector(const json& root, RefResolver resolver) : m_Resolver(std::move(resolver)) {
    m_Stack.push_back(&root);
}

const json* JsonReadReflector::Child(const char* name) {
    const json* top = m_Stack.back();
    if (!name) return top;
    if (!top->is_object()) return nullptr;
    auto it = top->find(name);
    return it == top->end() ? nullptr : &*it;
}

std::string JsonReadReflector::Where(const char* name) const {
    std::string s;
    for (auto& p : m_Path) s += (s.empty() ? "" : ".") + p;
    if (name) s += (s.empty() ? "" : ".") + std::string(name);
    return s.empty() ? "(root)" : s;
}

void JsonReadReflector::Fail(const char* name, const std::string& what) const {
    throw std::runtime_error("field '" + Where(name) + "': " + what);
}

void JsonReadReflector::Field(const char* name, int& v) {
    const json* j = Child(name);
    if (!j) return;
    if (j->is_number_integer()) {
        auto x = j->get<long long>();
        if (x < INT32_MIN || x > INT32_MAX) Fail(name, "integer out of range");
        v = static_cast<int>(x);
    } else if (j->is_number_float() && j->get<double>() == static_cast<double>(static_cast<long long>(j->get<double>()))) {
        v = static_cast<int>(j->get<double>());
    } else {
        Fail(name, "expected an integer, got " + j->dump());
    }
}

void JsonReadReflector::Field(const char* name, float& v) {
    const json* j = Child(name);
    if (!j) return;
    if (!j->is_number()) Fail(name, "expected a number, got " + j->dump());
    v = j->get<float>();
}

void JsonReadReflector::Field(const char* name, bool& v) {
    const json* j = Child(name);
    if (!j) return;
    if (!j->is_boolean()) Fail(name, "expected true or false, got " + j->dump());
    v = j->get<bool>();
}

void JsonReadReflector::Field(const char* name, std::string& v) {
    const json* j = Child(name);
    if (!j) return;
    // Our strings are never null; a null from a file reads as empty.
    if (j->is_null()) v.clear();
    else if (j->is_string()) v = j->get<std::string>();
    else Fail(name, "expected a string, got " + j->dump());
}

namespace {
std::vector<float> Numbers(const json& j, size_t minCount, size_t maxCount, bool& ok) {
    std::vector<float> out;
    ok = j.is_array() && j.size() >= minCount && j.size() <= maxCount;
    if (!ok) return out;
    for (auto& e : j) {
        if (!e.is_number()) {
            ok = false;
            return out;
        }
        out.push_back(e.get<float>());
    }
    return out;
}
} // namespace

void JsonReadReflector::Field(const char* name, Vector2& v) {
    const json* j = Child(name);
    if (!j) return;
    bool ok;
    auto n = Numbers(*j, 2, 2, ok);
    if (!ok) Fail(name, "expected [x, y], got " + j->dump());
    v = {n[0], n[1]};
}

void JsonReadReflector::Field(const char* name, Vector3& v) {
    const json* j = Child(name);
    if (!j) return;
    bool ok;
    auto n = Numbers(*j, 3, 3, ok);
    if (!ok) Fail(name, "expected [x, y, z], got " + j->dump());
    v = {n[0], n[1], n[2]};
}

void JsonReadReflector::Field(const char* name, Color& v) {
    const json* j = Child(name);
    if (!j) return;
    if (j->is_string()) {
        std::string s = j->get<std::string>();
        if (s.size() != 7 && s.size() != 9) Fail(name, "expected #rrggbb or #rrggbbaa, got " + s);
        if (s[0] != '#') Fail(name, "expected #rrggbb or #rrggbbaa, got " + s);
        auto hex = [&](size_t i) {
            try {
                return static_cast<float>(std::stoi(s.substr(i, 2), nullptr, 16)) / 255.0f;
            } catch (...) {
                Fail(name, "bad colour " + s);
            }
        };
        v = {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f};
        return;
    }
    bool ok;
    auto n = Numbers(*j, 3, 4, ok);
    if (!ok) Fail(name, "expected [r, g, b, a], got " + j->dump());
    v = {n[0], n[1], n[2], n.size() == 4 ? n[3] : 1.0f};
}

void JsonReadReflector::Field(const char* name, Curve& v) {
    const json* j = Child(name);
    if (!j) return;
    const json* keys = j;
    if (j->is_object() && j->contains("keys")) keys = &(*j)["keys"];
    if (!keys->is_array()) Fail(name, "expected a list of [time, value(, inTangent, outTangent)] keys");
    std::vector<Curve::Key> out;
    std::vector<bool> hasTangents;
    for (auto& k : *keys) {
        bool ok;
        auto n = Numbers(k, 2, 4, ok);
        if (!ok || n.size() == 3) Fail(name, "bad curve key " + k.dump());
        Curve::Key key{n[0], n[1], n.size() == 4 ? n[2] : 0.0f, n.size() == 4 ? n[3] : 0.0f};
        out.push_back(key);
        hasTangents.push_back(n.size() == 4);
    }
    // Keys without tangents get the slope through their neighbours.
    for (size_t i = 0; i < out.size(); ++i) {
        if (hasTangents[i]) continue;
        const auto& a = out[i > 0 ? i - 1 : i];
        const auto& b = out[i + 1 < out.size() ? i + 1 : i];
        float slope = b.time != a.time ? (b.value - a.value) / (b.time - a.time) : 0.0f;
        out[i].inTangent = out[i].outTangent = slope;
    }
    v = Curve(std::move(out));
}

void JsonReadReflector::Field(const char* name, Variant& v) {
    const json* j = Child(name);
    if (!j) return;
    if (j->is_null()) v = std::monostate{};
    else if (j->is_boolean()) v = j->get<bool>();
    else if (j->is_number_integer()) {
        auto x = j->get<long long>();
        if (x < INT32_MIN || x > INT32_MAX) Fail(name, "integer out of range");
        v = static_cast<int>(x);
    } else if (j->is_number()) v = j->get<float>();
    else if (j->is_string()) v = j->get<std::string>();
    else Fail(name, "expected a number, a string, true or false, got " + j->dump());
}

void JsonReadReflector::RefField(const char* name, RefAccess access) {
    const json* j = Child(name);
    if (!j) return;
    if (j->is_null()) {
        access.set(nullptr);
        return;
    }
    if (!m_Resolver) Fail(name, "references are not allowed here");
    m_Resolver(*j, access, Where(name));
}

bool JsonReadReflector::BeginList(const char* name, size_t& size) {
    const json* j = Child(name);
    if (!j) return false;
    if (j->is_null()) {
        size = 0;
        m_Stack.push_back(j);
        m_Path.push_back(name ? name : "[]");
        return true;
    }
    if (!j->is_array()) Fail(name, "expected a list, got " + j->dump());
    size = j->size();
    m_Stack.push_back(j);
    m_Path.push_back(name ? name : "[]");
    return true;
}

void JsonReadReflector::BeginElement(size_t index) {
    const json* list = m_Stack.back();
    m_Stack.push_back(&(*list)[index]);
    m_Path.push_back("[" + std::to_string(index) + "]");
}

void JsonReadReflector::EndElement() {
    m_Stack.pop_back();
    m_Path.pop_back();
}

void JsonReadReflector::EndList() {
    m_Stack.pop_back();
    m_Path.pop_back();
}

bool JsonReadReflector::BeginRecord(const char* name) {
    const json* j = Child(name);
    if (!j || j->is_null()) return false;
    if (!j->is_object()) Fail(name, "expected an object, got " + j->dump());
    m_Stack.push_back(j);
    m_Path.push_back(name ? name : "{}");
    return true;
}

void JsonReadReflector::EndRecord() {
    m_Stack.pop_back();
    m_Path.pop_back();
}

// ---------------------------------------------------------------- writing

double JsonWriteReflector::ShortestDouble(float v) {
    if (!std::isfinite(v)) return v;
    char buf[64];
#if defined(__cpp_lib_to_chars)
    auto [end, ec] = std::to_chars(buf, buf + sizeof(buf) - 1, v);
    if (ec != std::errc()) return v;
    *end = '\0';
#else
    // A standard library without floating-point to_chars (the browser build's): the fewest
    // significant digits that read back as the same float, which is what to_chars writes.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buf, sizeof(buf), "%.*g", digits, static_cast<double>(v));
        if (std::strtof(buf, nullptr) == v) break;
    }
#endif
    return std::strtod(buf, nullptr);
}

JsonWriteReflector::JsonWriteReflector(RefWriter writer) : m_Writer(std::move(writer)) { m_Stack.push_back(&m_Root); }

void JsonWriteReflector::Field(const char* name, Curve& v) {
    auto keys = nlohmann::ordered_json::array();
    for (auto& k : v.Keys()) keys.push_back({k.time, k.value, k.inTangent, k.outTangent});
    Put(name, keys);
}

void JsonWriteReflector::Field(const char* name, Variant& v) {
    std::visit(
        [&](auto& x) {
            if constexpr (std::is_same_v<std::decay_t<decltype(x)>, std::monostate>) Put(name, nullptr);
            else Put(name, x);
        },
        v);
}

void JsonWriteReflector::RefField(const char* name, RefAccess access) {
    Object* o = access.get();
    Put(name, m_Writer && o ? m_Writer(o) : nlohmann::ordered_json(nullptr));
}

bool JsonWriteReflector::BeginList(const char* name, size_t& size) {
    nlohmann::ordered_json& top = *m_Stack.back();
    nlohmann::ordered_json& list = name ? top[name] : top;
    list = nlohmann::ordered_json::array();
    for (size_t i = 0; i < size; ++i) list.push_back(nullptr); // fixed size keeps element addresses
    m_Stack.push_back(&list);
    return true;
}

void JsonWriteReflector::BeginElement(size_t index) { m_Stack.push_back(&(*m_Stack.back())[index]); }
void JsonWriteReflector::EndElement() { m_Stack.pop_back(); }
void JsonWriteReflector::EndList() { m_Stack.pop_back(); }

bool JsonWriteReflector::BeginRecord(const char* name) {
    nlohmann::ordered_json& top = *m_Stack.back();
    nlohmann::ordered_json& rec = name ? top[name] : top;
    rec = nlohmann::ordered_json::object();
    m_Stack.push_back(&rec);
    return true;
}

void JsonWriteReflector::EndRecord() { m_Stack.pop_back(); }

} // namespace engine
