#include "fuzz/FuzzWorld.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <unistd.h>

#include "engine/core/Log.h"
#include "game/GameTypes.h"

namespace skyace::fuzz {

namespace fs = std::filesystem;

namespace {
std::string g_TempToRemove;
void RemoveTemp() {
    std::error_code ec;
    if (!g_TempToRemove.empty()) fs::remove_all(g_TempToRemove, ec);
}
} // namespace

FuzzWorld& FuzzWorld::Get() {
    static FuzzWorld* world = new FuzzWorld(); // never destroyed: the fuzzer ends the process with exit()
    return *world;
}

FuzzWorld::FuzzWorld() {
    // In memory where the machine offers it: the storages sync every file they save, which on a disk
    // would make syncing, not the game's code, what a run spends its time on.
    std::error_code ec;
    const fs::path base = fs::is_directory("/dev/shm", ec) && access("/dev/shm", W_OK) == 0 ? fs::path("/dev/shm")
                                                                                              : fs::temp_directory_path();
    std::string pattern = (base / "skyace-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    m_Temp = pattern;
    g_TempToRemove = m_Temp;
    std::atexit(RemoveTemp);

    // The asset root: links to everything shipped, and a real resource folder holding links to each
    // shipped resource, so a harness's own files sit beside them and can name them as prefabs.
    m_Root = m_Temp + "/assets";
    m_ResourceDir = m_Root + "/resources";
    m_DataDir = m_Temp + "/data";
    fs::create_directories(m_ResourceDir);
    fs::create_directories(m_DataDir);
    const fs::path shipped = SKYACE_ASSETS_DIR;
    for (const auto& entry : fs::directory_iterator(shipped))
        if (entry.path().filename() != "resources") fs::create_symlink(fs::absolute(entry.path()), m_Root / entry.path().filename());
    for (const auto& entry : fs::directory_iterator(shipped / "resources"))
        fs::create_symlink(fs::absolute(entry.path()), m_ResourceDir / entry.path().filename());

    engine::Log::SetStderr(std::getenv("SKYACE_FUZZ_LOG") != nullptr);
    engine::Log::AddSink([this](engine::LogLevel level, const std::string& line) {
        if (level != engine::LogLevel::Error) return;
        ++m_Errors;
        m_LastError = line;
    });
    engine::EngineOptions options;
    options.assetsDir = m_Root;
    options.dataDir = m_DataDir;
    options.seed = 1;
    options.logToFile = false;
    options.drawUi = false;
    m_Engine = new engine::Engine(options);
    RegisterGameTypes(m_Engine->types());
    m_Shipped = m_Engine->resources().List();
}

void Fail(const std::string& what) {
    std::fprintf(stderr, "\n==== fuzz finding ====\n%s\n======================\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

void WriteBytes(const std::string& path, const uint8_t* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) Fail("cannot write " + path);
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Remove(const std::string& path) {
    std::error_code ec;
    fs::remove_all(path, ec);
}

} // namespace skyace::fuzz
