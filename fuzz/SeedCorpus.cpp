// Writes the fuzzers' starting inputs from the shipped files, so they stay in step with the game:
//   fuzz_seeds OUT    ->  OUT/<fuzzer>/<n>.json
// The storages start from their authored default records as the game saves them, the preferences
// from a store holding the game's keys, the template loader from every shipped template and data
// asset, and the reflection from every component and data asset in those files plus an empty one of
// each registered class.

#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/JsonReflect.h"
#include "engine/assets/JsonText.h"
#include "engine/platform/Files.h"
#include "engine/platform/Prefs.h"
#include "fuzz/FuzzWorld.h"
#include "game/repositories/MoneyStorage.h"
#include "game/repositories/PlayerStorage.h"
#include "game/repositories/ShopStorage.h"

using namespace skyace;
using namespace skyace::fuzz;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

class SeedFolder {
public:
    SeedFolder(const fs::path& out, const std::string& fuzzer) : m_Dir(out / fuzzer) { fs::create_directories(m_Dir); }
    // Same text once only.
    void Add(const std::string& text) {
        if (!m_Seen.insert(text).second) return;
        engine::files::WriteTextAtomic((m_Dir / (std::to_string(m_Seen.size()) + ".json")).string(), text);
    }
    size_t Count() const { return m_Seen.size(); }

private:
    fs::path m_Dir;
    std::set<std::string> m_Seen;
};

template <class S> void StorageSeeds(const fs::path& out, const char* name) {
    SeedFolder seeds(out, name);
    auto* storage = FuzzWorld::Get().Engine().resources().TryLoadAsset<S>(std::string("Storages/") + name);
    if (!storage) Fail(std::string("the shipped ") + name + " does not load");
    engine::JsonWriteReflector writer;
    writer.Field(nullptr, storage->DefaultData());
    seeds.Add(writer.Result().dump());
    seeds.Add(writer.Result().dump(2));
    std::printf("%s: %zu seeds\n", name, seeds.Count());
}

void Components(const json& object, const std::function<void(const json&)>& add) {
    if (!object.is_object()) return;
    if (object.contains("components") && object["components"].is_array())
        for (const json& c : object["components"]) add(c);
    if (object.contains("children") && object["children"].is_array())
        for (const json& child : object["children"]) Components(child, add);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT\n", argv[0]);
        return 2;
    }
    const fs::path out = argv[1];
    FuzzWorld& world = FuzzWorld::Get();

    StorageSeeds<MoneyStorage>(out, "MoneyStorage");
    StorageSeeds<ShopStorage>(out, "ShopStorage");
    StorageSeeds<PlayerStorage>(out, "PlayerStorage");

    {
        SeedFolder seeds(out, "Prefs");
        const std::string path = engine::files::Join(world.DataDir(), "seed-preferences.json");
        engine::Prefs prefs;
        prefs.Open(path);
        for (const char* key : {"CurrentLevel", "LevelCount", "MaxLevel", "sound", "vibrate", "gdpr"}) prefs.SetInt(key, 1);
        seeds.Add(ReadBytes(path));
        seeds.Add("{}");
        std::printf("Prefs: %zu seeds\n", seeds.Count());
    }

    SeedFolder templates(out, "Template");
    SeedFolder fields(out, "Reflection");
    SeedFolder texts(out, "JsonText");
    for (const std::string& path : world.ShippedResources()) {
        const std::string text = ReadBytes(world.Engine().resources().FileOf(path));
        templates.Add(text);
        texts.Add(text);
        json j;
        try {
            j = engine::json_text::Parse(text);
        } catch (const std::exception& e) {
            Fail("shipped resource '" + path + "' is no JSON: " + e.what());
        }
        if (j.is_object() && j.contains("type")) fields.Add(j.dump());
        else Components(j, [&](const json& c) { fields.Add(c.dump()); });
    }
    for (const std::string& type : world.Engine().types().Names()) fields.Add(json{{"type", type}}.dump());
    std::printf("Template: %zu seeds\nReflection: %zu seeds\nJsonText: %zu seeds\n", templates.Count(), fields.Count(),
                texts.Count());
    return 0;
}
