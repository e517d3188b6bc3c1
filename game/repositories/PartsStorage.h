#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/assets/DataAsset.h"
#include "engine/assets/Reflect.h"
#include "engine/assets/Sprite.h"
#include "engine/scene/GameObject.h"
#include "game/core/Interfaces.h"

namespace skyace {

// The parts catalogue: every body, wing, tail, gun, colour scheme and missile by part name, with its
// icons, stats and colours. Read-only; the part name is also the resource path of the part's template.
// It has no save file; the storage list initialises it first and its users reach it as the single
// registered PartsStorage.
class PartsStorage : public engine::DataAsset, public IInitialize {
    SKY_TYPE(PartsStorage, engine::DataAsset)
public:
    struct PartData {
        std::string Name;
        engine::Sprite Icon;            // shop items
        engine::Sprite IconAlternative; // the hangar's missile-slot buttons
        float Speed = 0;
        float React = 0;
        float Armor = 0;
        float Power = 0;
        engine::Color Color1; // colour schemes
        engine::Color Color2;
        // Missile mounts of a wing. The wing template is what the aircraft is built from; this copy
        // lets the data be checked at start (the player's slot list must cover every wing) and is
        // kept equal to the template's count by that check.
        int MissleMounts = 0;

        void Reflect(engine::Reflector& r);
    };

    PartsStorage() = default;
    PartsStorage(const PartsStorage& other) : DataAsset(other), parts(other.parts) {}

    // Builds the name map in catalogue order and registers the catalogue. A name listed twice raises
    // DuplicateKeyError naming the catalogue file and the name.
    void Initialize() override;
    bool IsInitialized() const { return m_IsInitialized; }
    int Order() const override { return 0; }
    int CompareTo(const IComparable&) const override { throw NotImplementedError(); }

    // The entry named `id`; KeyNotFoundError when the catalogue has none.
    const PartData& Get(const std::string& id) const;
    bool Contains(const std::string& id) const { return m_PartsMap.count(id) > 0; }
    // The part's template from the template cache, or none when it has no template.
    engine::GameObject* GetAsset(const std::string& id) const;
    template <class T> T* GetAsset(const std::string& id) const {
        engine::GameObject* t = GetAsset(id);
        return t ? t->GetComponent<T>() : nullptr;
    }

    // The category of a part name: its text before the first "_" or "-" ("Body_0" -> "Body"); empty
    // when the name is empty or starts with a separator.
    static std::string GetCategory(const std::string& name);

    void Reflect(engine::Reflector& r) override { r.Field("parts", parts); }

    std::vector<PartData> parts;

private:
    std::map<std::string, const PartData*> m_PartsMap;
    bool m_IsInitialized = false;
};

} // namespace skyace
