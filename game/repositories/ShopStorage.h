#pragma once
#include <string>
#include <vector>

#include "game/repositories/PartsStorage.h"
#include "game/repositories/Storage.h"

namespace skyace {

// One inventory entry as saved in ShopStorage.save. Shop items and the flight change the counts in
// place on the storage's live list.
struct ShopPartData {
    std::string Name;
    int CurrentCount = 0; // owned: 0 or 1 for parts and colour schemes, up to MaxCount for missiles
    int MaxCount = 0;
    int Price = 0; // coins for one

    void Reflect(engine::Reflector& r) {
        r.Field("Name", Name);
        r.Field("CurrentCount", CurrentCount);
        r.Field("MaxCount", MaxCount);
        r.Field("Price", Price);
    }
    bool operator==(const ShopPartData& o) const {
        return Name == o.Name && CurrentCount == o.CurrentCount && MaxCount == o.MaxCount && Price == o.Price;
    }

    // Not saved: looked up each time in the player's loadout and in the catalogue.
    bool IsSelected() const;                          // in use in the player's loadout
    engine::GameObject* Reference() const;            // the part's template
    const PartsStorage::PartData& Info() const;       // the catalogue entry
    // "Body_0 => [1/1] ($0) [X]": name, owned/max, price, X when in use.
    std::string ToString() const;
};

// The shop inventory: how many of each part the player owns, how many can be owned, and the price.
// Its record is the whole list, in authored order; entries are never added or removed at run time.
// A loaded file gains the entries of the authored list it lacks (a game update's new parts), after
// its own; entries the catalogue no longer knows stay in the file but are left out of the shop.
class ShopStorage : public Storage<std::vector<ShopPartData>> {
    SKY_TYPE(ShopStorage, Storage<std::vector<ShopPartData>>)
public:
    using PartData = ShopPartData;

    // The first entry named exactly `id`; KeyNotFoundError "Id '<id>' not found" when there is none.
    PartData& GetPart(const std::string& id);
    // The entries whose names contain the category of `category` ("Wing" and "Wing_2" both give every
    // entry containing "Wing"), in inventory order; every entry when the category is empty. Entries
    // that are not in the registered catalogue are left out. The pointers are the live entries and
    // stay valid for the run (the list is loaded once, at start).
    std::vector<PartData*> GetParts(const std::string& category);

protected:
    // Keys a saved entry lacks take the authored entry of that name; counts and prices outside what
    // the shop can work with are mended; authored entries the file lacks are appended.
    void Mend(std::vector<ShopPartData>& record, const nlohmann::json& file, engine::ErrorLines& errors) override;
};

} // namespace skyace
