// The fields of every class a template may name, fuzzed. The input is one component or data asset
// as authored ({"type": "ClassName", <fields>}). Whatever it holds, reading it never crashes; a
// read that succeeds writes fields that read back, into a fresh object, as the same fields; and a
// copy of the object (as instantiating makes) writes the same fields as the object.
// Handles may name shipped resources ({"asset": path}, {"asset": path, "entry": name} or the path);
// in-file references ({"ref": id}) have nothing to point at here and read as none.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/DataAsset.h"
#include "engine/assets/JsonReflect.h"
#include "engine/assets/JsonText.h"
#include "engine/scene/GameObject.h"
#include "fuzz/FuzzWorld.h"
#include "fuzz/JsonMutator.h"

using namespace skyace::fuzz;
using nlohmann::json;

namespace {

std::set<std::string> g_Shipped;
std::map<const engine::Object*, json> g_Handles; // objects handed to fields -> how they were named

void Resolve(const json& value, engine::RefAccess& access, const std::string& where) {
    if (value.is_object() && value.contains("ref")) {
        access.set(nullptr);
        return;
    }
    if (!value.is_string() && !(value.is_object() && value.contains("asset") && value["asset"].is_string()))
        throw std::runtime_error("field '" + where + "': not a handle");
    const std::string path = value.is_string() ? value.get<std::string>() : value["asset"].get<std::string>();
    if (!g_Shipped.count(path)) throw std::runtime_error("field '" + where + "': no resource '" + path + "'");
    engine::Object* o = FuzzWorld::Get().Engine().resources().TryLoad(path);
    json name = {{"asset", path}};
    if (o && value.is_object() && value.contains("entry")) {
        if (!value["entry"].is_string()) throw std::runtime_error("field '" + where + "': the entry is no name");
        auto* asset = dynamic_cast<engine::DataAsset*>(o);
        o = asset ? asset->FindEntry(value["entry"].get<std::string>()) : nullptr;
        name["entry"] = value["entry"];
    }
    if (!o) throw std::runtime_error("field '" + where + "': '" + path + "' does not load");
    // As the loader does: the object itself, else its transform or one of its components.
    engine::Object* given = access.set(o) ? o : nullptr;
    if (!given)
        if (auto* go = dynamic_cast<engine::GameObject*>(o)) {
            if (access.set(&go->transform())) given = &go->transform();
            for (auto& c : go->Components())
                if (!given && access.set(c.get())) given = c.get();
        }
    if (!given) throw std::runtime_error("field '" + where + "': '" + path + "' is of the wrong kind");
    g_Handles[given] = name;
}

nlohmann::ordered_json Write(engine::Object& object) {
    engine::JsonWriteReflector writer([](engine::Object* o) -> nlohmann::ordered_json {
        auto it = g_Handles.find(o);
        if (it == g_Handles.end()) Fail(std::string("a handle to an object no field was given: ") + o->TypeName());
        return nlohmann::ordered_json(it->second);
    });
    object.Reflect(writer);
    return writer.Result();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    for (const std::string& path : FuzzWorld::Get().ShippedResources()) g_Shipped.insert(path);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& types = FuzzWorld::Get().Engine().types();
    json input;
    try {
        input = engine::json_text::Parse(std::string(reinterpret_cast<const char*>(data), size));
    } catch (const std::exception&) {
        return -1; // not JSON: nothing of a class's fields is reached
    }
    if (!input.is_object() || !input.contains("type") || !input["type"].is_string()) return -1;
    const std::string type = input["type"].get<std::string>();
    if (!types.Has(type)) return -1;

    std::unique_ptr<engine::Object> first = types.Create(type);
    try {
        engine::JsonReadReflector reader(input, Resolve);
        first->Reflect(reader);
    } catch (const std::exception&) {
        return 0; // refused, as the loader refuses it
    }

    nlohmann::ordered_json written;
    try {
        written = Write(*first);
    } catch (const std::exception& e) {
        Fail(type + ": fields that were read cannot be written: " + e.what());
    }
    const std::string text = written.dump();
    const json reread = json::parse(text);
    std::unique_ptr<engine::Object> second = types.Create(type);
    try {
        engine::JsonReadReflector reader(reread, Resolve);
        second->Reflect(reader);
    } catch (const std::exception& e) {
        Fail(type + ": its own written fields do not read back: " + e.what() + "\nwritten: " + text);
    }
    if (Write(*second) != written) Fail(type + ": the written fields read back different\nwritten: " + text);

    if (std::unique_ptr<engine::Object> copy = first->CloneObject()) {
        const nlohmann::ordered_json copied = Write(*copy);
        if (copied != written)
            Fail(type + ": a copy writes other fields than its original\noriginal: " + text + "\ncopy:     " + copied.dump());
    }
    return 0;
}

SKYACE_JSON_MUTATOR
