#include "game/core/AssetsRepository.h"

#include "engine/Engine.h"

namespace skyace {

void AssetsRepository::Initialize() {
    m_ObjectsMap.clear();
    for (const std::string& path : m_Objects) Get(path);
}

engine::GameObject* AssetsRepository::Get(const std::string& path) {
    // Looked up every frame by some callers, so the last component is cut out by hand.
    const size_t cut = path.find_last_of("/\\");
    const std::string key = cut == std::string::npos ? path : path.substr(cut + 1);
    if (key.empty()) throw PathFormatError("Неправильный формат '" + path + "'");
    auto it = m_ObjectsMap.find(key);
    if (it != m_ObjectsMap.end()) return it->second;
    // A missing template is remembered as none, so it is looked up once.
    engine::GameObject* t = engine::Engine::Current().resources().TryLoadTemplate(path);
    m_ObjectsMap[key] = t;
    return t;
}

} // namespace skyace
