/*
 * Keeps a directory of the in-memory file system backed by IndexedDB. Mounting first copies stored
 * files in, and the completion calls back into C++ to run onReady. Later writes reach the
 * observer, which asks the page script for a copy out.
 */
#include "engine/platform/web/WebStorage.h"

#include <emscripten.h>

#include "engine/platform/Files.h"

namespace engine {

namespace {
void (*g_OnReady)() = nullptr;
std::string g_Dir;
} // namespace

// Called from the script below by its exported name, once the first read has finished, with or
// without an error.
extern "C" EMSCRIPTEN_KEEPALIVE void skyace_storage_ready() {
    if (g_OnReady) g_OnReady();
}

void MountPersistentStorage(const std::string& dir, void (*onReady)()) {
    g_OnReady = onReady;
    g_Dir = dir;
    files::SetWriteObserver([](const std::string& path) {
        if (path.compare(0, g_Dir.size(), g_Dir) != 0) return;
        EM_ASM({ Module.skyaceSync(); });
    });
    EM_ASM(
        {
            const dir = UTF8ToString($0);
            // A copy runs at a time; writes made meanwhile go in one more copy after it.
            Module.skyaceSyncs = 0;
            Module.skyaceSyncing = false;
            Module.skyaceSyncAgain = false;
            Module.skyaceSync = function() {
                // Three writes during one copy set the same flag and so cost one further copy.
                if (Module.skyaceSyncing) {
                    Module.skyaceSyncAgain = true;
                    return;
                }
                Module.skyaceSyncing = true;
                FS.syncfs(false, function(err) {
                    if (err) console.error('saving to the browser storage failed', err);
                    // Cleared before the call below, which would otherwise only set the flag again
                    // and return.
                    Module.skyaceSyncing = false;
                    Module.skyaceSyncs++;
                    if (Module.skyaceSyncAgain) {
                        Module.skyaceSyncAgain = false;
                        Module.skyaceSync();
                    }
                });
            };
            Module.skyaceSyncIdle = function() { return !Module.skyaceSyncing && !Module.skyaceSyncAgain; };
            FS.mkdirTree(dir);
            FS.mount(IDBFS, {}, dir);
            FS.syncfs(true, function(err) {
                if (err) console.error('reading the browser storage failed; the game starts afresh', err);
                Module._skyace_storage_ready();
            });
        },
        dir.c_str());
}

} // namespace engine
