/*
 * Supplies a whole fuzz harness for one storage class from a single macro line. The macro's
 * initializer builds one StorageRoundTrip for the process, and every input then goes through Run
 * on that same storage object. Since the object outlives each input, Run clears the files and the
 * error count itself instead of relying on a fresh start.
 */
#pragma once
// One storage's save file, fuzzed: whatever the file holds, loading it never crashes or misbehaves,
// and the record then saved reads back as the same record with no complaint (load, save, load).

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/platform/Files.h"
#include "fuzz/FuzzWorld.h"
#include "fuzz/JsonMutator.h"
#include "game/core/StaticInstances.h"
#include "game/repositories/PartsStorage.h"

namespace skyace::fuzz {

// S has to offer FilePath, Load, Save and Data, and its record type needs operator==.
template <class S> class StorageRoundTrip {
public:
    explicit StorageRoundTrip(const std::string& assetPath) {
        FuzzWorld& world = FuzzWorld::Get();
        auto& resources = world.Engine().resources();
        // The loadout is checked against the catalogue, as in the game.
        if (auto* parts = resources.TryLoadAsset<PartsStorage>("Storages/PartsStorage")) {
            // Skipped when a catalogue instance is already there, so it is not initialized a
            // second time.
            if (!StaticInstances::HasInstance<PartsStorage>()) parts->Initialize();
        } else {
            Fail("the shipped catalogue does not load");
        }
        m_Storage = resources.TryLoadAsset<S>(assetPath);
        if (!m_Storage) Fail("the shipped storage '" + assetPath + "' does not load");
    }

    void Run(const uint8_t* data, size_t size) {
        FuzzWorld& world = FuzzWorld::Get();
        const std::string path = m_Storage->FilePath();
        // Files left by the previous input go first, so a result depends on the current bytes
        // alone and can be reproduced.
        for (const char* suffix : {"", ".corrupt", ".tmp"}) Remove(path + suffix);
        WriteBytes(path, data, size);

        m_Storage->Load();
        // A copy, so the second Load cannot change what it is compared with.
        const auto first = m_Storage->Data();
        // Complaints about the fuzzed bytes are expected and dropped here. From this point on any
        // error counts, through both the save and the second load.
        world.ForgetErrors();
        m_Storage->Save();
        if (world.Errors() > 0) Fail("a loaded record was not saved: " + world.LastError());
        const std::string saved = ReadBytes(path);

        m_Storage->Load();
        if (world.Errors() > 0)
            Fail("the game's own save was not read back cleanly: " + world.LastError() + "\nsaved file: " + saved);
        if (!(m_Storage->Data() == first)) Fail("the saved record reads back different\nsaved file: " + saved);
        // Equal records must also give equal bytes, which catches output that varies between saves
        // though it reads back the same.
        m_Storage->Save();
        if (ReadBytes(path) != saved) Fail("saving the same record twice wrote different files\nfirst: " + saved);
    }

private:
    // Borrowed from the engine's resources; not deleted here.
    S* m_Storage = nullptr;
};

} // namespace skyace::fuzz

// The two entry points of a storage's harness.
#define SKYACE_STORAGE_FUZZER(StorageClass, assetPath)                                                      \
    namespace {                                                                                             \
    skyace::fuzz::StorageRoundTrip<StorageClass>* g_RoundTrip = nullptr;                                    \
    }                                                                                                       \
    extern "C" int LLVMFuzzerInitialize(int*, char***) {                                                    \
        g_RoundTrip = new skyace::fuzz::StorageRoundTrip<StorageClass>(assetPath);                          \
        return 0;                                                                                           \
    }                                                                                                       \
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {                               \
        g_RoundTrip->Run(data, size);                                                                       \
        return 0;                                                                                           \
    }                                                                                                       \
    SKYACE_JSON_MUTATOR
