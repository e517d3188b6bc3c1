/*
 * Turns JSON files into object trees and data assets, and keeps what Load made, by path. Load and
 * BuildScene parse a file and hand its values to BuildObject, which recurses through the children
 * and lets ReadFields fill each component. An asset reference goes back into Load at once, while a
 * reference to an object of the same file is queued in the Context. Resolve sets the queued ones
 * when the whole tree stands, and Validate runs last, so OnValidate finds its references set.
 * Scenes take the same route through BuildRoots, but their objects go to the caller and are not
 * kept.
 */
#include "engine/assets/Resources.h"

#include <algorithm>
#include <filesystem>
#include <functional>

#include "engine/assets/JsonReflect.h"
#include "engine/assets/JsonText.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"

namespace engine {

using nlohmann::json;
using json_text::Member;

// State of one build. The object pointers are borrowed from the tree being built, so a Context is
// of use only while that tree lives. Each nested Load has its own, which keeps ids private to
// their file.
struct Resources::Context {
    std::string file;
    std::map<std::string, GameObject*> ids;
    // A reference waiting for Resolve. An empty component means that whatever part of the object
    // fits the field will do.
    struct Fixup {
        RefAccess access;
        std::string id;
        std::string component;
        std::string where;
    };
    std::vector<Fixup> fixups;
};

Resources::Resources(std::string assetsRoot, const TypeRegistry& types) : m_Root(std::move(assetsRoot)), m_Types(types) {}
Resources::~Resources() = default;

// Checks every part between separators. "a/b" passes; "a//b" has an empty part and "a/../b" a
// "..", so both are refused.
bool Resources::IsSafePath(const std::string& path) {
    if (path.empty() || path[0] == '/' || path[0] == '\\' || path[0] == '~') return false;
    // A colon can name a Windows drive without a leading slash, and a NUL would cut the path short
    // wherever it is passed on as a C string.
    if (path.find('\0') != std::string::npos || path.find(':') != std::string::npos) return false;
    size_t start = 0;
    // The bound is inclusive so that a trailing separator counts: for "a/" the last start is 2,
    // the size of the path, and the empty part found there is refused.
    while (start <= path.size()) {
        size_t end = path.find_first_of("/\\", start);
        std::string part = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return true;
}

std::string Resources::FileOf(const std::string& path) const {
    std::string p = path;
    for (auto& ch : p)
        if (ch == '\\') ch = '/';
    return files::Join(files::Join(m_Root, "resources"), p + ".json");
}

// Entries are relative to the resources folder, not to `folder`, so each has the form that Load
// takes: listing "ui" gives "ui/menu", not "menu".
std::vector<std::string> Resources::List(const std::string& folder) const {
    namespace fs = std::filesystem;
    std::vector<std::string> out;
    if (!folder.empty() && !IsSafePath(folder)) return out;
    const fs::path base = fs::path(m_Root) / "resources";
    const fs::path start = folder.empty() ? base : base / folder;
    // With an error code the filesystem calls report failure instead of throwing; a walk that
    // fails midway ends, and what was found so far is returned.
    std::error_code ec;
    if (!fs::is_directory(start, ec)) return out;
    for (fs::recursive_directory_iterator it(start, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
        fs::path relative = it->path().lexically_relative(base);
        // Drops only the last extension: "a.b.json" becomes "a.b", which FileOf turns back into
        // the same file.
        relative.replace_extension();
        out.push_back(relative.generic_string());
    }
    // Directory iteration has no fixed order.
    std::sort(out.begin(), out.end());
    return out;
}

// A path that failed before logs its reason again on each call, as Load throws the remembered one.
Object* Resources::TryLoad(const std::string& path) {
    try {
        return Load(path);
    } catch (const std::exception& e) {
        Log::Error(e.what());
        return nullptr;
    }
}

Object* Resources::Loaded(const std::string& path) const {
    auto it = m_Loaded.find(path);
    return it == m_Loaded.end() ? nullptr : it->second.get();
}

Object* Resources::Load(const std::string& path) {
    if (auto it = m_Loaded.find(path); it != m_Loaded.end()) return it->second.get();
    // A failure is remembered for the life of this object, so a file corrected on disk is not read
    // again.
    if (auto it = m_Failed.find(path); it != m_Failed.end()) throw AssetError(it->second);
    auto fail = [&](const std::string& why) -> AssetError {
        m_Failed[path] = why;
        return AssetError(why);
    };
    if (!IsSafePath(path)) throw fail("resource path '" + path + "' leaves the resource folder; not loaded");
    // Reached when A refers to B and B back to A. This is not recorded here, because the outer
    // load of A is still running; its own catch block records A, after that of B has recorded B.
    if (m_Loading.count(path)) throw AssetError("resource '" + path + "' refers to itself");
    std::string file = FileOf(path);
    if (!files::Exists(file)) throw fail("resource '" + path + "' not found");
    std::string err;
    auto text = files::ReadText(file, &err);
    if (!text) throw fail("resource '" + path + "': " + err);

    // From here on both ways out must erase the path again, or a later load would be taken for a
    // cycle.
    m_Loading.insert(path);
    try {
        const json_text::Document doc = json_text::ParseDocument(*text);
        const json_text::Value& j = doc.Root();
        if (!j.is_object()) throw AssetError("not a JSON object");
        std::unique_ptr<Object> result;
        Context ctx;
        ctx.file = path;
        // A "type" at the top level makes the file a data asset; without it the file is read as a
        // scene object.
        if (const json_text::Value* typeValue = j.Find("type")) {
            if (!typeValue->is_string()) throw AssetError("'type' must be a class name");
            std::string type = typeValue->get<std::string>();
            auto obj = m_Types.Create(type);
            auto* asset = dynamic_cast<DataAsset*>(obj.get());
            if (!asset) throw AssetError("'" + type + "' is not a data asset class");
            asset->resourcePath = path;
            // With no separator find_last_of gives npos, and npos + 1 wraps to 0, so the whole
            // path becomes the name; "sounds/ui" gives "ui".
            asset->name = path.substr(path.find_last_of("/\\") + 1);
            ReadFields(*asset, j, ctx, type);
            result = std::move(obj);
        } else {
            auto root = BuildObject(j, ctx, j.value("name", path), 1);
            result = std::move(root);
        }
        // References come before validation, and the result enters m_Loaded only after both, so no
        // half-built object can be handed out.
        Resolve(ctx);
        if (auto* go = dynamic_cast<GameObject*>(result.get())) Validate(*go);
        m_Loading.erase(path);
        // Taken before the move, which leaves `result` empty.
        Object* raw = result.get();
        m_Loaded[path] = std::move(result);
        return raw;
    } catch (const std::exception& e) {
        m_Loading.erase(path);
        throw fail("resource '" + path + "' is malformed: " + e.what());
    }
}

// Lets the target's own Reflect pull its values from the JSON. The resolver handles references: an
// asset is set at once, since Load returns it finished, while a "ref" may name an object further
// down the file and has to wait.
template <class J>
void Resources::ReadFields(Object& target, const J& fields, Context& ctx, const std::string& where) {
    auto resolver = [this, &ctx](const J& value, RefAccess& access, const std::string& fieldPath) {
        std::string at = fieldPath;
        const J* asset = Member(value, "asset");
        // A plain string is short for {"asset": string}.
        if (value.is_string() || asset) {
            std::string path = value.is_string() ? value.template get<std::string>() : asset->template get<std::string>();
            Object* o = Load(path);
            if (const J* entryValue = Member(value, "entry")) {
                std::string entry = entryValue->template get<std::string>();
                auto* asset = dynamic_cast<DataAsset*>(o);
                Object* part = asset ? asset->FindEntry(entry) : nullptr;
                if (!part) throw AssetError("field '" + at + "': '" + path + "' has no entry '" + entry + "'");
                o = part;
            }
            bool ok = access.set(o);
            // The field may want a part of the template rather than the template itself. The
            // transform is tried first, then the components in order, and the first one accepted
            // wins.
            if (!ok && o) {
                if (auto* go = dynamic_cast<GameObject*>(o)) {
                    ok = access.set(&go->transform());
                    for (auto& c : go->Components())
                        if (!ok) ok = access.set(c.get());
                }
            }
            if (!ok) throw AssetError("field '" + at + "': '" + path + "' is not a " + access.expectedName);
            return;
        }
        if (const J* ref = Member(value, "ref")) {
            ctx.fixups.push_back({access, ref->template get<std::string>(), value.value("component", std::string()), at});
            return;
        }
        throw AssetError("field '" + at + "': expected {\"ref\": id} or {\"asset\": path}, got " + json_text::Describe(value));
    };
    BasicJsonReadReflector<J> reader(fields, resolver);
    try {
        target.Reflect(reader);
    } catch (const AssetError&) {
        // Passed on unchanged, as it already carries its own context; other exceptions gain
        // `where` below.
        throw;
    } catch (const std::exception& e) {
        throw AssetError(where + ": " + e.what());
    }
}

namespace {
// Levels of a built tree, the root's included. Built trees are bounded, so the recursion is too.
size_t Height(const GameObject& o) {
    size_t most = 0;
    for (size_t i = 0; i < o.transform().childCount(); ++i)
        most = std::max(most, Height(o.transform().GetChild(i).gameObject()));
    return most + 1;
}
} // namespace

// Builds one object and, by recursion, everything under it. The caller owns the result; on an
// exception the unique_ptrs free whatever was built so far. Ids and references go into `ctx` and
// are not settled until Resolve.
template <class J>
std::unique_ptr<GameObject> Resources::BuildObject(const J& j, Context& ctx, const std::string& where, size_t depth) {
    if (depth > MAX_OBJECT_DEPTH)
        throw AssetError(where + ": objects nested deeper than " + std::to_string(MAX_OBJECT_DEPTH) + " levels");
    if (!j.is_object()) throw AssetError(where + ": a scene object must be a JSON object");
    // Each key is looked up once.
    const auto member = [](const J& object, std::string_view key) { return Member(object, key); };
    std::unique_ptr<GameObject> go;
    if (const J* prefab = member(j, "prefab")) {
        std::string path = prefab->template get<std::string>();
        auto* t = dynamic_cast<GameObject*>(Load(path));
        if (!t) throw AssetError(where + ": prefab '" + path + "' is not a template");
        // The prefab's root takes the place of this object, hence the - 1. At depth 30 a prefab of
        // height 3 reaches level 32 and fits; at depth 31 it would reach 33.
        if (depth - 1 + Height(*t) > MAX_OBJECT_DEPTH)
            throw AssetError(where + ": prefab '" + path + "' nests objects deeper than " +
                             std::to_string(MAX_OBJECT_DEPTH) + " levels here");
        // The loaded template is shared, so the keys below change a copy. Components and children
        // listed here are added to those the copy brings.
        go = Scene::Clone(*t);
        if (const J* name = member(j, "name")) go->name = name->template get<std::string>();
    } else {
        const J* name = member(j, "name");
        go = std::make_unique<GameObject>(name ? name->template get<std::string>() : std::string("GameObject"));
    }
    const std::string here = where + "/" + go->name;
    auto vec3 = [&](const char* key, const J& v) {
        if (v.is_number()) return Vector3(v.template get<float>());
        if (!v.is_array() || v.size() != 3) throw AssetError(here + ": '" + key + "' must be [x, y, z]");
        return Vector3(v[0].template get<float>(), v[1].template get<float>(), v[2].template get<float>());
    };
    Transform& t = go->transform();
    if (const J* v = member(j, "position")) t.SetLocalPosition(vec3("position", *v));
    else t.SetLocalPosition(t.localPosition());
    if (const J* v = member(j, "rotation")) t.SetLocalEulerAngles(vec3("rotation", *v));
    if (const J* v = member(j, "scale")) t.SetLocalScale(vec3("scale", *v));
    else t.SetLocalScale(t.localScale());
    if (const J* l = member(j, "layer"))
        go->layer = l->is_number_integer() ? l->template get<int>() : layers::NameToLayer(l->template get<std::string>());
    if (const J* active = member(j, "active")) go->SetActive(active->template get<bool>());
    if (const J* idValue = member(j, "id")) {
        std::string id = idValue->template get<std::string>();
        // Ids have to be unique across all the roots built with one Context, or a reference could
        // mean two objects.
        if (ctx.ids.count(id)) throw AssetError(here + ": duplicate id '" + id + "'");
        ctx.ids[id] = go.get();
    }
    if (const J* components = member(j, "components")) {
        if (!components->is_array()) throw AssetError(here + ": 'components' must be a list");
        go->m_Components.reserve(go->m_Components.size() + components->size());
        for (auto& cj : *components) {
            const J* typeValue = member(cj, "type");
            if (!typeValue || !typeValue->is_string()) throw AssetError(here + ": every component needs a \"type\"");
            std::string type = typeValue->template get<std::string>();
            std::unique_ptr<Object> obj;
            try {
                obj = m_Types.Create(type);
            } catch (const std::exception& e) {
                throw AssetError(here + ": " + e.what());
            }
            // The cast is checked while `obj` still owns the object, so a wrong class is freed on
            // the throw. Only then does ownership pass to `owned`.
            auto* comp = dynamic_cast<Component*>(obj.get());
            if (!comp) throw AssetError(here + ": '" + type + "' is not a component class");
            obj.release();
            std::unique_ptr<Component> owned(comp);
            if (const J* enabled = member(cj, "enabled")) comp->SetEnabled(enabled->template get<bool>());
            // Fields are read before the component is attached, so AddComponent receives it filled
            // in, except for references still queued in `ctx`.
            ReadFields(*comp, cj, ctx, here + ":" + type);
            go->AddComponent(std::move(owned));
        }
    }
    if (const J* children = member(j, "children")) {
        if (!children->is_array()) throw AssetError(here + ": 'children' must be a list");
        // `here` becomes the child's prefix, so messages spell out the way down from the root.
        for (auto& cj : *children) go->transform().AdoptChild(BuildObject(cj, ctx, here, depth + 1));
    }
    return go;
}

// Runs after all objects of the build exist, so references may point forwards as well as back. One
// that finds no fitting target fails the whole build.
void Resources::Resolve(Context& ctx) {
    for (auto& f : ctx.fixups) {
        auto it = ctx.ids.find(f.id);
        if (it == ctx.ids.end()) throw AssetError("field '" + f.where + "': no object with id '" + f.id + "'");
        GameObject* go = it->second;
        bool ok = false;
        // Same order as for assets: the object, its transform, then its components.
        if (f.component.empty()) {
            ok = f.access.set(go);
            if (!ok) ok = f.access.set(&go->transform());
            for (auto& c : go->Components())
                if (!ok) ok = f.access.set(c.get());
        } else {
            // The name has to equal TypeName() exactly. A second component of that name is tried
            // only if the first was refused.
            for (auto& c : go->Components())
                if (!ok && f.component == c->TypeName()) ok = f.access.set(c.get());
        }
        if (!ok)
            throw AssetError("field '" + f.where + "': object '" + f.id + "' has no " +
                             (f.component.empty() ? f.access.expectedName : f.component));
    }
    ctx.fixups.clear();
}

// Goes from parent to children and does not look at the active or enabled flags, so switched-off
// parts are checked too.
void Resources::Validate(GameObject& object) {
    for (auto& c : object.Components()) {
        try {
            c->OnValidate();
        } catch (const AssetError&) {
            throw;
        } catch (const std::exception& e) {
            throw AssetError(std::string(c->TypeName()) + " on '" + object.name + "': " + e.what());
        }
    }
    for (size_t i = 0; i < object.transform().childCount(); ++i) Validate(object.transform().GetChild(i).gameObject());
}

std::vector<std::unique_ptr<GameObject>> Resources::BuildObjects(const json& objects, const std::string& where) {
    return BuildRoots(objects, where);
}

// All roots share one Context, so a reference may cross from one root to another; that is why
// Resolve waits for the loop to end. Growth of `roots` moves only the unique_ptrs, and the object
// pointers in `ctx` stay good.
template <class J>
std::vector<std::unique_ptr<GameObject>> Resources::BuildRoots(const J& objects, const std::string& where) {
    if (!objects.is_array()) throw AssetError(where + ": expected a list of objects");
    Context ctx;
    ctx.file = where;
    std::vector<std::unique_ptr<GameObject>> roots;
    for (auto& o : objects) roots.push_back(BuildObject(o, ctx, where, 1));
    Resolve(ctx);
    for (auto& r : roots) Validate(*r);
    return roots;
}

// Reads the file anew on every call and remembers neither result nor failure, unlike Load.
std::vector<std::unique_ptr<GameObject>> Resources::BuildScene(const std::string& name) {
    if (!IsSafePath(name)) throw AssetError("scene name '" + name + "' leaves the scene folder");
    std::string file = files::Join(files::Join(m_Root, "scenes"), name + ".json");
    std::string err;
    auto text = files::ReadText(file, &err);
    if (!text) throw AssetError("scene '" + name + "': " + err);
    try {
        const json_text::Document doc = json_text::ParseDocument(*text);
        const json_text::Value& j = doc.Root();
        // The file may be a bare list or an object holding one under "objects"; if that key is
        // absent, at() throws and the scene is reported as malformed.
        const json_text::Value& objects = j.is_object() ? j.at("objects") : j;
        return BuildRoots(objects, "scene " + name);
    } catch (const AssetError&) {
        throw;
    } catch (const std::exception& e) {
        throw AssetError("scene '" + name + "' is malformed: " + e.what());
    }
}

} // namespace engine
