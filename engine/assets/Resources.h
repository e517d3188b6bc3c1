#pragma once
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetError.h"
#include "engine/assets/DataAsset.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/scene/GameObject.h"

namespace engine {

class Scene;


// Templates and data assets by resource path: the file assets/resources/<path>.json. Everything
// loaded stays for the whole run and is shared. A path that is absolute, holds "..", or otherwise
// leaves the resource folder is never opened.
//
// Template file: one scene object
//   {"name", "id", "active", "layer", "position", "rotation" (Euler degrees), "scale",
//    "components": [{"type": "ClassName", <fields>}], "children": [<object> | {"prefab": "path", ...}]}
// Data asset file: {"type": "ClassName", <fields>}
// Handles inside either: {"ref": "<id of an object in the same file>", "component": "ClassName"?}
// or {"asset": "<resource path>"}, or {"asset": "<data asset path>", "entry": "<name>"} for one named
// entry of a data asset (a clip of a sound library).
class Resources {
public:
    // Scene objects nest at most this deep, prefabs included (the shipped screens use 6 levels):
    // building, cloning and destroying a tree all recurse once per level.
    static constexpr size_t MAX_OBJECT_DEPTH = 32;

    Resources(std::string assetsRoot, const TypeRegistry& types);
    ~Resources();

    // The template or data asset at `path`; none (with an error logged) when it is missing,
    // malformed or outside the resource folder.
    Object* TryLoad(const std::string& path);
    // The same, throwing AssetError with the reason.
    Object* Load(const std::string& path);
    GameObject* TryLoadTemplate(const std::string& path) { return dynamic_cast<GameObject*>(TryLoad(path)); }
    template <class T> T* TryLoadAsset(const std::string& path) { return dynamic_cast<T*>(TryLoad(path)); }
    // What is already loaded at `path`, without reading anything; none when it has not been loaded
    // (yet) or could not be.
    Object* Loaded(const std::string& path) const;

    // Builds the root objects of assets/scenes/<name>.json, not yet in any scene.
    std::vector<std::unique_ptr<GameObject>> BuildScene(const std::string& name);
    // Builds objects from JSON text (tests, tools); `where` names the source in messages.
    std::vector<std::unique_ptr<GameObject>> BuildObjects(const nlohmann::json& objects, const std::string& where);

    // Resource paths of every .json file under resources/<folder> (all of them for ""), sorted.
    // Nothing for a folder that does not exist or leaves the resource folder.
    std::vector<std::string> List(const std::string& folder = "") const;

    static bool IsSafePath(const std::string& path);
    const std::string& Root() const { return m_Root; }
    std::string FileOf(const std::string& path) const;

private:
    struct Context;
    // `depth` is the object's level in the tree being built, 1 for a root.
    // `J` is nlohmann::json or a document's json_text::Value.
    template <class J>
    std::unique_ptr<GameObject> BuildObject(const J& j, Context& ctx, const std::string& where, size_t depth);
    template <class J> void ReadFields(Object& target, const J& fields, Context& ctx, const std::string& where);
    template <class J> std::vector<std::unique_ptr<GameObject>> BuildRoots(const J& objects, const std::string& where);
    void Resolve(Context& ctx);
    static void Validate(GameObject& object);

    std::string m_Root;
    const TypeRegistry& m_Types;
    std::map<std::string, std::unique_ptr<Object>> m_Loaded;
    std::map<std::string, std::string> m_Failed; // path -> reason
    std::set<std::string> m_Loading;
};

} // namespace engine
