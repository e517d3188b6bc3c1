#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Engine.h"

namespace skyace::fuzz {

// The one engine of a fuzz run: the engine's and the game's classes registered, a temporary data
// directory, and an asset root whose resource folder shows every shipped resource beside the files a
// harness writes there. Made on first use; its folders are removed when the run ends.
class FuzzWorld {
public:
    static FuzzWorld& Get();

    engine::Engine& Engine() { return *m_Engine; }
    const std::string& DataDir() const { return m_DataDir; }
    // The writable resource folder of the asset root (resource path P is the file <folder>/P.json).
    const std::string& ResourceDir() const { return m_ResourceDir; }
    const std::string& AssetRoot() const { return m_Root; }
    // Resource paths of the shipped resources.
    const std::vector<std::string>& ShippedResources() const { return m_Shipped; }

    // Error lines the engine logged since the last ForgetErrors, and the last of them.
    size_t Errors() const { return m_Errors; }
    const std::string& LastError() const { return m_LastError; }
    void ForgetErrors() { m_Errors = 0, m_LastError.clear(); }

private:
    FuzzWorld();
    std::string m_Temp, m_Root, m_ResourceDir, m_DataDir;
    std::vector<std::string> m_Shipped;
    engine::Engine* m_Engine = nullptr; // kept to the end of the process, like the game's
    size_t m_Errors = 0;
    std::string m_LastError;
};

// Reports a finding and stops the run, so the fuzzer keeps the input that caused it.
[[noreturn]] void Fail(const std::string& what);
void WriteBytes(const std::string& path, const uint8_t* data, size_t size);
std::string ReadBytes(const std::string& path);
// Removes a file or folder of that name, if any.
void Remove(const std::string& path);

} // namespace skyace::fuzz
