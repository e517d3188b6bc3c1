/*
 * Turns the authored list of parts into a lookup by name. Initialize indexes the entries and then
 * registers the catalogue; Get, Contains and GetAsset answer from that index, so they find nothing
 * until it has run. The index holds pointers into the parts vector, not copies, so the vector must
 * not grow, shrink or be reassigned afterwards.
 */
#include "game/repositories/PartsStorage.h"

#include "game/core/CoreEngine.h"
#include "game/core/StaticInstances.h"

namespace skyace {

void PartsStorage::PartData::Reflect(engine::Reflector& r) {
    r.Field("Name", Name);
    r.Field("Icon", Icon);
    r.Field("IconAlternative", IconAlternative);
    r.Field("Speed", Speed);
    r.Field("React", React);
    r.Field("Armor", Armor);
    r.Field("Power", Power);
    r.Field("Color1", Color1);
    r.Field("Color2", Color2);
    r.Field("MissleMounts", MissleMounts);
}

void PartsStorage::Initialize() {
    m_IsInitialized = true;
    m_PartsMap.clear();
    for (const PartData& part : parts) {
        if (!m_PartsMap.emplace(part.Name, &part).second)
            throw DuplicateKeyError("PartsStorage '" + resourcePath +
                                    "': An item with the same key has already been added. Key: " + part.Name);
    }
    StaticInstances::AddInstance<PartsStorage>(this);
}

const PartsStorage::PartData& PartsStorage::Get(const std::string& id) const {
    auto it = m_PartsMap.find(id);
    if (it == m_PartsMap.end()) throw KeyNotFoundError("The given key '" + id + "' was not present in the dictionary.");
    return *it->second;
}

engine::GameObject* PartsStorage::GetAsset(const std::string& id) const {
    // Get runs first, so an unknown name raises KeyNotFoundError here and never reaches the
    // template cache.
    return StaticInstances::GetInstance<CoreEngine>()->Assets().Get(Get(id).Name);
}

std::string PartsStorage::GetCategory(const std::string& name) {
    // The same as matching "^([^_-]+)": the empty string when nothing matches.
    return name.substr(0, name.find_first_of("_-"));
}

} // namespace skyace
