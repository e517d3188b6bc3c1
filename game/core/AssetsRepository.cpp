#include "game/core/AssetsRepository.h"

#include <regex>

#include "engine/Engine.h"

namespace skyace {

void AssetsRepository::Initialize() {
    m_ObjectsMap.clear();
    for (const std::string& path : m_Objects) Get(path);
}

engine::GameObject* AssetsRepository::Get(const std::string& path) {
    static const std::regex lastComponent("([^/\\\\]+)$");
    std::smatch m;
    if (!std::regex_search(path, m, lastComponent))
        throw PathFormatError("Неправильный формат '" + path + "'");
    const std::string key = m[1].str();
    auto it = m_ObjectsMap.find(key);
    if (it != m_ObjectsMap.end()) return it->second;
    // A missing template is remembered as none, so it is looked up once.
    engine::GameObject* t = engine::Engine::Current().resources().TryLoadTemplate(path);
    m_ObjectsMap[key] = t;
    return t;
}

} // namespace skyace
