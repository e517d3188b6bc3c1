#include "app/WindowKit.h"

#include <dlfcn.h>

#include <filesystem>

namespace app {

WindowKit* LoadWindowKit(std::string& error) {
    static WindowKit* kit = nullptr;
    if (kit) return kit;
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        error = "cannot find the running binary: " + ec.message();
        return nullptr;
    }
    const std::string module = (self.parent_path() / "skyace_window.so").string();
    // Kept loaded for the rest of the process: the window, its sound and its fonts outlive any caller.
    void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        error = "cannot load the window module: " + std::string(why ? why : module);
        return nullptr;
    }
    auto entry = reinterpret_cast<WindowKitEntryFunction>(dlsym(handle, WindowKitEntry));
    if (!entry) {
        error = "the window module " + module + " has no " + WindowKitEntry;
        return nullptr;
    }
    kit = entry();
    return kit;
}

} // namespace app
