/*
 * Turns the authored entries into clips on the first lookup and hands out pointers into that one
 * set, while listing the names reads the entries directly and builds nothing.
 */
#include "engine/audio/SoundLibrary.h"

#include <stdexcept>

namespace engine {

void SoundLibrary::Build() {
    if (m_IsBuilt) return;
    // Filled aside and moved in at the end, so a duplicate name that throws leaves the library
    // unbuilt and the next lookup throws again.
    std::map<std::string, std::unique_ptr<AudioClip>> built;
    for (auto& e : m_Clips) {
        if (built.count(e.Name))
            throw std::invalid_argument("sound library '" + name + "' names the clip '" + e.Name + "' twice");
        auto clip = std::make_unique<AudioClip>(e.Name, e.recipe);
        clip->resourcePath = resourcePath;
        built[e.Name] = std::move(clip);
    }
    m_Built = std::move(built);
    m_IsBuilt = true;
}

AudioClip* SoundLibrary::GetClip(const std::string& clipName) {
    Build();
    auto it = m_Built.find(clipName);
    return it == m_Built.end() ? nullptr : it->second.get();
}

std::vector<std::string> SoundLibrary::Names() const {
    std::vector<std::string> out;
    for (auto& e : m_Clips)
        out.push_back(e.Name);
    return out;
}

} // namespace engine
