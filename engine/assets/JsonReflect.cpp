/*
 * Carries the fields of a Reflect visit between C++ objects and JSON trees, with one visitor that
 * reads and one that writes. Each keeps a stack of pointers to the JSON values it has entered, and
 * a field call works on the top one: on the member of that name or, for a null name, on the top
 * itself. A parallel path names the same steps, so that an error can say where it arose.
 * BeginElement, and BeginList and BeginRecord when they return true, push onto both; the matching
 * End call pops both, so the calls must stay paired. The reader points into a tree owned by its
 * caller, the writer into its own m_Root.
 */
#include "engine/assets/JsonReflect.h"

#include "engine/assets/JsonText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace engine {

using nlohmann::json;

using json_text::Member;

template <class J>
BasicJsonReadReflector<J>::BasicJsonReadReflector(const J& root, RefResolver resolver) : m_Resolver(std::move(resolver)) {
    // The root has no entry in m_Path, so m_Stack stays one longer, and back() finds a value even
    // for fields outside any list or record.
    m_Stack.push_back(&root);
}

// Finds the value a field call is about. A null result means the key is absent, and the callers
// then return with the field unchanged. For a null name the result is the top of the stack, so a
// list element is never absent.
template <class J> const J* BasicJsonReadReflector<J>::Child(const char* name) {
    const J* top = m_Stack.back();
    if (!name) return top;
    // As a string_view the name is measured once, not at every key it is compared with.
    return Member(*top, std::string_view(name));
}

namespace {
// "Slots[2]", "m_Data.Body": nameless lists and records add nothing, list indices no dot.
std::string FieldPath(const std::vector<std::string>& path, const char* name) {
    std::string s;
    auto add = [&](const std::string& part) {
        if (part.empty()) return;
        if (!s.empty() && part[0] != '[') s += '.';
        s += part;
    };
    for (auto& p : path) add(p);
    if (name) add(name);
    return s.empty() ? "(root)" : s;
}
} // namespace

// Joins the entered parts and the failing field: a part "Slots", the index 2 and the name "Count"
// give "Slots[2].Count". Nothing to join means that the root value itself is at fault.
template <class J> std::string BasicJsonReadReflector<J>::Where(const char* name) const {
    // As FieldPath, straight from the parts.
    std::string s;
    auto addName = [&](const char* part) {
        if (!part || !*part) return;
        if (!s.empty() && part[0] != '[') s += '.';
        s += part;
    };
    for (const PathPart& p : m_Path) {
        // An index part has a null name, so the index decides which kind of part this is. A list
        // directly inside a list adds a part with neither, which leaves paths such as
        // "Grid[1][0]".
        if (p.index == NO_INDEX) {
            addName(p.name);
        } else {
            s += '[';
            s += std::to_string(p.index);
            s += ']';
        }
    }
    addName(name);
    return s.empty() ? "(root)" : s;
}

// Does not return, and the Field methods rely on that: they use the value right after their
// checks. The throw unwinds past the End calls, so both stacks stay as deep as they were, and
// fields read earlier keep their new values.
template <class J> void BasicJsonReadReflector<J>::Fail(const char* name, const std::string& what) const {
    throw std::runtime_error("field '" + Where(name) + "': " + what);
}

namespace {

// An int from any JSON number that holds a whole number in int's range; the reason otherwise. Every
// check comes before a cast: a float or an unsigned value outside the range has no int.
template <class J> bool ToInt(const J& j, int& out, std::string& why) {
    // Unsigned comes first because is_number_integer is true for unsigned values as well, and one
    // above the int64_t range would come out of the signed branch as a different number.
    if (j.is_number_unsigned()) {
        if (j.template get<uint64_t>() > static_cast<uint64_t>(INT32_MAX)) return why = "integer out of range", false;
        out = static_cast<int>(j.template get<uint64_t>());
    } else if (j.is_number_integer()) {
        const int64_t x = j.template get<int64_t>();
        if (x < INT32_MIN || x > INT32_MAX) return why = "integer out of range", false;
        out = static_cast<int>(x);
    } else if (j.is_number_float()) {
        const double d = j.template get<double>();
        if (!std::isfinite(d)) return why = "not a finite number", false;
        // Whole floats pass, since a file may say 3.0 or 1e3 where an int is meant; 3.5 is refused
        // rather than cut to 3.
        if (d != std::trunc(d)) return why = "expected an integer, got " + json_text::Describe(j), false;
        // Both limits are exact as doubles, so the comparison does not round and the cast below
        // has a defined result.
        if (d < static_cast<double>(INT32_MIN) || d > static_cast<double>(INT32_MAX))
            return why = "integer out of range", false;
        out = static_cast<int>(d);
    } else {
        return why = "expected an integer, got " + json_text::Describe(j), false;
    }
    return true;
}

// A float from a JSON number that a float can hold: huge values would read as infinity, which no
// file can hold again.
template <class J> bool ToFloat(const J& j, float& out) {
    if (!j.is_number()) return false;
    const double d = j.template get<double>();
    // From half a step above the largest float on, the nearest float is infinity.
    constexpr double ROUNDS_TO_INFINITY = 0x1.ffffffp127;
    // 1e39 is finite as a double but has no float and is refused, while 3.4e38 passes. On refusal
    // `out` is left alone.
    if (!std::isfinite(d) || std::fabs(d) >= ROUNDS_TO_INFINITY) return false;
    out = static_cast<float>(d);
    return true;
}

} // namespace

template <class J> void BasicJsonReadReflector<J>::Field(const char* name, int& v) {
    const J* j = Child(name);
    if (!j) return;
    std::string why;
    // ToInt writes v only on success, so a refused value leaves the field as it was.
    if (!ToInt(*j, v, why)) Fail(name, why);
}

template <class J> void BasicJsonReadReflector<J>::Field(const char* name, float& v) {
    const J* j = Child(name);
    if (!j) return;
    // ToFloat refuses a wrong kind too, but with the same bare false as a number out of range;
    // testing the kind first keeps the two messages apart.
    if (!j->is_number()) Fail(name, "expected a number, got " + json_text::Describe(*j));
    if (!ToFloat(*j, v)) Fail(name, "number out of range, got " + json_text::Describe(*j));
}

template <class J> void BasicJsonReadReflector<J>::Field(const char* name, bool& v) {
    const J* j = Child(name);
    if (!j) return;
    if (!j->is_boolean()) Fail(name, "expected true or false, got " + json_text::Describe(*j));
    v = j->template get<bool>();
}

template <class J> void BasicJsonReadReflector<J>::Field(const char* name, std::string& v) {
    const J* j = Child(name);
    if (!j) return;
    // Our strings are never null; a null from a file reads as empty.
    if (j->is_null()) v.clear();
    else if (j->is_string()) v = j->template get<std::string>();
    else Fail(name, "expected a string, got " + json_text::Describe(*j));
}

namespace {
// Up to four numbers from a list: vectors, colours and curve keys.
struct Numbers {
    float at[4] = {};
    size_t count = 0;
};

// Fills `out` from a list whose length lies between the two counts, and sets out.count to the
// length found. maxCount must not exceed 4, the room in Numbers. After a false return `out` may be
// partly filled, so callers discard it.
template <class J> bool ReadNumbers(const J& j, size_t minCount, size_t maxCount, Numbers& out) {
    // The length is checked before the loop because the loop indexes out.at without a bound of its
    // own.
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount) return false;
    for (auto& e : j)
        if (!ToFloat(e, out.at[out.count++])) return false;
    return true;
}
} // namespace

template <class J> void BasicJsonReadReflector<J>::Field(const char* name, Vector2& v) {
    const J* j = Child(name);
    if (!j) return;
    Numbers n;
    if (!ReadNumbers(*j, 2, 2, n)) Fail(name, "expected [x, y], got " + json_text::Describe(*j));
    v = {n.at[0], n.at[1]};
}

template <class J> void BasicJsonReadReflector<J>::Field(const char* name, Vector3& v) {
    const J* j = Child(name);
    if (!j) return;
    Numbers n;
    if (!ReadNumbers(*j, 3, 3, n)) Fail(name, "expected [x, y, z], got " + json_text::Describe(*j));
    v = {n.at[0], n.at[1], n.at[2]};
}

template <class J> void BasicJsonReadReflector<J>::Field(const char* name, Color& v) {
    const J* j = Child(name);
    if (!j) return;
    if (j->is_string()) {
        std::string s = j->template get<std::string>();
        // One '#' and three or four pairs of digits: the length test also guarantees that every
        // index used by hex below lies inside the string.
        if (s.size() != 7 && s.size() != 9) Fail(name, "expected #rrggbb or #rrggbbaa, got " + s);
        if (s[0] != '#') Fail(name, "expected #rrggbb or #rrggbbaa, got " + s);
        auto hex = [&](size_t i) {
            // Two hex digits, as written; anything else is read as stoi reads it, or refused.
            const auto digit = [](char c) {
                return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
            };
            if (const int hi = digit(s[i]), lo = digit(s[i + 1]); hi >= 0 && lo >= 0)
                return static_cast<float>(hi * 16 + lo) / 255.0f;
            try {
                return static_cast<float>(std::stoi(s.substr(i, 2), nullptr, 16)) / 255.0f;
            } catch (...) {
                Fail(name, "bad colour " + s);
            }
        };
        // The pairs start at 1, 3, 5 and 7. "#ff8000" gives 255/255 = 1, 128/255 = about 0.502 and
        // 0, with alpha 1 because no fourth pair is there.
        v = {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f};
        return;
    }
    Numbers n;
    if (!ReadNumbers(*j, 3, 4, n)) Fail(name, "expected [r, g, b, a], got " + json_text::Describe(*j));
    // Numbers in a list are taken as they stand, without the division by 255 that hex pairs get. A
    // missing fourth number means an alpha of 1.
    v = {n.at[0], n.at[1], n.at[2], n.count == 4 ? n.at[3] : 1.0f};
}

template <class J> void BasicJsonReadReflector<J>::Field(const char* name, Curve& v) {
    const J* j = Child(name);
    if (!j) return;
    const J* keys = j;
    // The keys may be the value itself or sit under "keys" in an object; both forms go through the
    // same checks.
    if (const J* inner = Member(*j, "keys")) keys = inner;
    if (!keys->is_array()) Fail(name, "expected a list of [time, value(, inTangent, outTangent)] keys");
    std::vector<Curve::Key> out;
    std::vector<bool> hasTangents;
    for (auto& k : *keys) {
        Numbers n;
        // Three numbers would be a key with only one tangent, which has no reading here, so the
        // count must be 2 or 4.
        if (!ReadNumbers(k, 2, 4, n) || n.count == 3) Fail(name, "bad curve key, " + json_text::Describe(k));
        Curve::Key key{n.at[0], n.at[1], n.count == 4 ? n.at[2] : 0.0f, n.count == 4 ? n.at[3] : 0.0f};
        out.push_back(key);
        // Remembered per key, because a tangent authored as 0 looks the same in `out` as one that
        // was left out.
        hasTangents.push_back(n.count == 4);
    }
    // Keys without tangents get the slope through their neighbours.
    for (size_t i = 0; i < out.size(); ++i) {
        // Authored tangents are kept. This needs a second pass, since a slope depends on the key
        // after it, which the first pass has not read yet.
        if (hasTangents[i]) continue;
        // An end key stands in for its own missing neighbour. For [0,0], [1,2], [3,3] the slopes
        // are 2/1 = 2, 3/3 = 1 and 1/2 = 0.5. A lone key is compared with itself, and equal times
        // give 0 instead of a division by zero.
        const auto& a = out[i > 0 ? i - 1 : i];
        const auto& b = out[i + 1 < out.size() ? i + 1 : i];
        float slope = b.time != a.time ? (b.value - a.value) / (b.time - a.time) : 0.0f;
        if (!std::isfinite(slope)) slope = 0.0f; // keys a hair apart: a step, not an infinite tangent
        out[i].inTangent = out[i].outTangent = slope;
    }
    // Assigned only once every key has been read, so a bad key leaves the old curve in place.
    v = Curve(std::move(out));
}

template <class J> void BasicJsonReadReflector<J>::Field(const char* name, Variant& v) {
    const J* j = Child(name);
    if (!j) return;
    // The JSON kind picks the alternative, and the integer test must precede is_number, which is
    // true for integers too: 2 becomes an int, 2.0 a float. An integer beyond int is an error and
    // does not fall back to float.
    if (j->is_null()) v = std::monostate{};
    else if (j->is_boolean()) v = j->template get<bool>();
    else if (j->is_number_integer()) {
        int x = 0;
        std::string why;
        if (!ToInt(*j, x, why)) Fail(name, why);
        v = x;
    } else if (j->is_number()) {
        float x = 0;
        if (!ToFloat(*j, x)) Fail(name, "number out of range, got " + json_text::Describe(*j));
        v = x;
    }
    else if (j->is_string()) v = j->template get<std::string>();
    else Fail(name, "expected a number, a string, true or false, got " + json_text::Describe(*j));
}

template <class J> void BasicJsonReadReflector<J>::RefField(const char* name, RefAccess access) {
    const J* j = Child(name);
    if (!j) return;
    // Null clears the handle without asking the resolver, so it is accepted even by a reader that
    // has none.
    if (j->is_null()) {
        access.set(nullptr);
        return;
    }
    if (!m_Resolver) Fail(name, "references are not allowed here");
    // The resolver does the lookup and calls access.set itself; the path goes along for its own
    // messages.
    m_Resolver(*j, access, Where(name));
}

template <class J> bool BasicJsonReadReflector<J>::BeginList(const char* name, size_t& size) {
    const J* j = Child(name);
    if (!j) return false;
    // A null reads as an empty list. It is still entered, so that the caller shrinks its vector to
    // nothing and the EndList that follows has something to pop.
    if (j->is_null()) {
        size = 0;
        m_Stack.push_back(j);
        m_Path.push_back({name, NO_INDEX});
        return true;
    }
    if (!j->is_array()) Fail(name, "expected a list, got " + json_text::Describe(*j));
    size = j->size();
    m_Stack.push_back(j);
    m_Path.push_back({name, NO_INDEX});
    return true;
}

template <class J> void BasicJsonReadReflector<J>::BeginElement(size_t index) {
    const J* list = m_Stack.back();
    // The index must be below the size reported by BeginList, because a const operator[] does no
    // bounds check. The null list is never indexed, as its size is 0.
    m_Stack.push_back(&(*list)[index]);
    m_Path.push_back({nullptr, index});
}

template <class J> void BasicJsonReadReflector<J>::EndElement() {
    m_Stack.pop_back();
    m_Path.pop_back();
}

template <class J> void BasicJsonReadReflector<J>::EndList() {
    m_Stack.pop_back();
    m_Path.pop_back();
}

template <class J> bool BasicJsonReadReflector<J>::BeginRecord(const char* name) {
    const J* j = Child(name);
    // Unlike a null list, a null record is skipped as if absent and keeps its current values.
    // Nothing is pushed, so the caller must not call EndRecord after false.
    if (!j || j->is_null()) return false;
    if (!j->is_object()) Fail(name, "expected an object, got " + json_text::Describe(*j));
    m_Stack.push_back(j);
    m_Path.push_back({name, NO_INDEX});
    return true;
}

template <class J> void BasicJsonReadReflector<J>::EndRecord() {
    m_Stack.pop_back();
    m_Path.pop_back();
}

// The member templates are defined in this file only, so each J needs an instantiation here to
// match the extern declaration in the header.
template class BasicJsonReadReflector<json>;
template class BasicJsonReadReflector<json_text::Value>;

// ---------------------------------------------------------------- writing

double JsonWriteReflector::ShortestDouble(float v) {
    // NaN and infinity have no decimal to search for, so they go back unchanged; Finite turns them
    // away before calling.
    if (!std::isfinite(v)) return v;
    char buf[64];
#if defined(__cpp_lib_to_chars)
    // to_chars writes no terminator, and strtod below needs one, hence the byte held back. For
    // 0.1f the text is "0.1", and the result is the double nearest to 0.1.
    auto [end, ec] = std::to_chars(buf, buf + sizeof(buf) - 1, v);
    if (ec != std::errc()) return v;
    *end = '\0';
#else
    // A standard library without floating-point to_chars (the browser build's): the fewest
    // significant digits that read back as the same float, which is what to_chars writes.
    for (int digits = 1; digits <= 9; ++digits) {
        // Nine significant digits are enough to tell any two floats apart, so the loop ends with a
        // text that reads back as v.
        std::snprintf(buf, sizeof(buf), "%.*g", digits, static_cast<double>(v));
        if (std::strtof(buf, nullptr) == v) break;
    }
#endif
    return std::strtod(buf, nullptr);
}

double JsonWriteReflector::Finite(const char* name, float v) const {
    if (std::isfinite(v)) return ShortestDouble(v);
    throw std::runtime_error("field '" + FieldPath(m_Path, name) + "': " +
                             (std::isnan(v) ? "NaN" : "an infinite number") + " cannot be written");
}

// The stack holds the address of this object's own m_Root, so a copied or moved writer would still
// point into the original.
JsonWriteReflector::JsonWriteReflector(RefWriter writer) : m_Writer(std::move(writer)) { m_Stack.push_back(&m_Root); }

void JsonWriteReflector::Field(const char* name, Curve& v) {
    auto keys = nlohmann::ordered_json::array();
    // All four numbers are written even for tangents that were derived on reading, so a later read
    // takes them as authored and does not compute them again.
    for (auto& k : v.Keys())
        keys.push_back({Finite(name, k.time), Finite(name, k.value), Finite(name, k.inTangent),
                        Finite(name, k.outTangent)});
    Put(name, keys);
}

void JsonWriteReflector::Field(const char* name, Variant& v) {
    std::visit(
        [&](auto& x) {
            using V = std::decay_t<decltype(x)>;
            // No value is written as null, which the reader turns back into std::monostate.
            if constexpr (std::is_same_v<V, std::monostate>) Put(name, nullptr);
            else if constexpr (std::is_same_v<V, float>) {
                Finite(name, x); // refuses infinity and NaN; the value is written as it always was
                Put(name, x);
            }
            else Put(name, x);
        },
        v);
}

void JsonWriteReflector::RefField(const char* name, RefAccess access) {
    Object* o = access.get();
    // An empty handle and a writer without a RefWriter both give null, which the reader takes as a
    // cleared handle.
    Put(name, m_Writer && o ? m_Writer(o) : nlohmann::ordered_json(nullptr));
}

bool JsonWriteReflector::BeginList(const char* name, size_t& size) {
    nlohmann::ordered_json& top = *m_Stack.back();
    // An ordered_json object keeps its members in a vector, so adding a key can move its siblings.
    // The pointer pushed below stays valid because Put writes only into the top of the stack; the
    // parent gets no new key until this list is popped.
    nlohmann::ordered_json& list = name ? top[name] : top;
    list = nlohmann::ordered_json::array();
    for (size_t i = 0; i < size; ++i) list.push_back(nullptr); // fixed size keeps element addresses
    m_Stack.push_back(&list);
    m_Path.push_back(name ? name : "");
    return true;
}

void JsonWriteReflector::BeginElement(size_t index) {
    // An index at or past the size given to BeginList would make operator[] grow the list, which
    // could move its elements.
    m_Stack.push_back(&(*m_Stack.back())[index]);
    m_Path.push_back("[" + std::to_string(index) + "]");
}
void JsonWriteReflector::EndElement() {
    m_Stack.pop_back();
    m_Path.pop_back();
}
void JsonWriteReflector::EndList() {
    m_Stack.pop_back();
    m_Path.pop_back();
}

bool JsonWriteReflector::BeginRecord(const char* name) {
    nlohmann::ordered_json& top = *m_Stack.back();
    nlohmann::ordered_json& rec = name ? top[name] : top;
    // Set even if no field follows, so an empty record is written as {} and not as null.
    rec = nlohmann::ordered_json::object();
    m_Stack.push_back(&rec);
    m_Path.push_back(name ? name : "");
    return true;
}

void JsonWriteReflector::EndRecord() {
    m_Stack.pop_back();
    m_Path.pop_back();
}

} // namespace engine
