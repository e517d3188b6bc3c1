// The preference file, fuzzed: whatever it holds, opening it never crashes or misbehaves, and the
// values the store then writes read back as the same values with no complaint.

#include <cstddef>
#include <cstdint>

#include "engine/platform/Files.h"
#include "engine/platform/Prefs.h"
#include "fuzz/FuzzWorld.h"
#include "fuzz/JsonMutator.h"

using namespace skyace::fuzz;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzWorld::Get();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzWorld& world = FuzzWorld::Get();
    const std::string path = engine::files::Join(world.DataDir(), "fuzz-preferences.json");
    for (const char* suffix : {"", ".corrupt", ".tmp"}) Remove(path + suffix);
    WriteBytes(path, data, size);

    engine::Prefs prefs;
    prefs.Open(path);
    auto expected = prefs.Values();
    for (auto& [key, value] : expected)
        if (prefs.GetInt(key, value == 0 ? 1 : 0) != value) Fail("'" + key + "' reads other than it was loaded");
    // A change writes the whole store.
    world.ForgetErrors();
    prefs.SetInt("level", 3);
    expected["level"] = 3;
    if (world.Errors() > 0) Fail("the preferences were not written: " + world.LastError());
    const std::string written = ReadBytes(path);

    engine::Prefs again;
    again.Open(path);
    if (world.Errors() > 0) Fail("the written preferences were not read back cleanly: " + world.LastError() + "\nfile: " + written);
    if (again.Values() != expected) Fail("the written preferences read back different\nfile: " + written);
    return 0;
}

SKYACE_JSON_MUTATOR
