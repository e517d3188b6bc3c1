/*
 * Keeps the shop's inventory and joins its entries by name with the player's loadout and the parts
 * catalogue. An entry stores only its name, counts and price; selection, template and catalogue
 * data are looked up through the registered storages on each call, so those must be registered
 * before they are asked for. GetPart and GetParts hand out live entries, so a caller's edit
 * changes the record that is saved. While a file loads, Mend brings its list into line with the
 * authored one.
 */
#include "game/repositories/ShopStorage.h"

#include <algorithm>

#include "game/core/StaticInstances.h"
#include "game/repositories/PlayerStorage.h"

namespace skyace {

bool ShopPartData::IsSelected() const { return StaticInstances::GetInstance<PlayerStorage>()->ContainsPart(Name); }

engine::GameObject* ShopPartData::Reference() const { return StaticInstances::GetInstance<PartsStorage>()->GetAsset(Name); }

const PartsStorage::PartData& ShopPartData::Info() const { return StaticInstances::GetInstance<PartsStorage>()->Get(Name); }

std::string ShopPartData::ToString() const {
    return Name + " => [" + std::to_string(CurrentCount) + "/" + std::to_string(MaxCount) + "] ($" +
           std::to_string(Price) + ") [" + (IsSelected() ? "X" : " ") + "]";
}

ShopPartData& ShopStorage::GetPart(const std::string& id) {
    for (PartData& part : Data())
        if (part.Name == id) return part;
    throw KeyNotFoundError("Id '" + id + "' not found");
}

std::vector<ShopPartData*> ShopStorage::GetParts(const std::string& category) {
    // An empty tag is found at position 0 of every name, which is how an empty category selects
    // everything.
    const std::string tag = PartsStorage::GetCategory(category);
    // Without a registered catalogue the membership test below is skipped and the name alone
    // decides.
    const PartsStorage* parts =
        StaticInstances::HasInstance<PartsStorage>() ? StaticInstances::GetInstance<PartsStorage>() : nullptr;
    std::vector<PartData*> result;
    for (PartData& part : Data())
        if (part.Name.find(tag) != std::string::npos && (!parts || parts->Contains(part.Name)))
            result.push_back(&part);
    return result;
}

void ShopStorage::Mend(std::vector<ShopPartData>& record, const nlohmann::json& file, engine::ErrorLines& errors) {
    const std::vector<ShopPartData>& authored = DefaultData();
    auto authoredEntry = [&](const std::string& name) -> const ShopPartData* {
        for (const ShopPartData& e : authored)
            if (e.Name == name) return &e;
        return nullptr;
    };
    for (size_t i = 0; i < record.size(); ++i) {
        ShopPartData& entry = record[i];
        // Entry i of the record was read from element i of the file. That pairing holds because
        // authored entries are appended only after this loop.
        const nlohmann::json& saved = file[i];
        const std::string where = "field '[" + std::to_string(i) + "]";
        if (const ShopPartData* d = authoredEntry(entry.Name)) {
            const std::pair<const char*, int ShopPartData::*> keys[] = {{"CurrentCount", &ShopPartData::CurrentCount},
                                                                         {"MaxCount", &ShopPartData::MaxCount},
                                                                         {"Price", &ShopPartData::Price}};
            // A missing key left the struct's initial 0 in the entry, which looks the same as a
            // saved 0, so the parsed file is asked instead. Filling in the authored value logs no
            // error line.
            for (auto& [key, member] : keys)
                if (!saved.is_object() || !saved.contains(key)) entry.*member = d->*member;
        }
        // The shop and the flight count up to MaxCount and down to zero, never past either.
        if (entry.MaxCount < 0) {
            errors.Error(where + ".MaxCount': " + std::to_string(entry.MaxCount) + " is negative; using 0");
            entry.MaxCount = 0;
        }
        // MaxCount is settled first because it is the upper bound here, and std::clamp needs a low
        // bound no greater than the high one. With MaxCount 5, a count of 7 becomes 5 and -2
        // becomes 0.
        if (entry.CurrentCount < 0 || entry.CurrentCount > entry.MaxCount) {
            const int fixed = std::clamp(entry.CurrentCount, 0, entry.MaxCount);
            errors.Error(where + ".CurrentCount': " + std::to_string(entry.CurrentCount) + " is outside 0.." +
                         std::to_string(entry.MaxCount) + "; using " + std::to_string(fixed));
            entry.CurrentCount = fixed;
        }
        if (entry.Price < 0) {
            errors.Error(where + ".Price': " + std::to_string(entry.Price) + " is negative; using 0");
            entry.Price = 0;
        }
    }
    std::vector<std::string> added;
    for (const ShopPartData& d : authored) {
        // Searches the record as it grows, so a name authored twice is still added only once.
        const bool present =
            std::any_of(record.begin(), record.end(), [&](const ShopPartData& e) { return e.Name == d.Name; });
        if (present) continue;
        record.push_back(d);
        added.push_back(d.Name);
    }
    if (added.empty()) return;
    std::string names;
    // Names at most ten entries to keep the line short: 13 additions list ten and end with "and 3
    // more".
    for (size_t i = 0; i < added.size() && i < 10; ++i) names += (i ? ", " : "") + added[i];
    if (added.size() > 10) names += " and " + std::to_string(added.size() - 10) + " more";
    errors.Error("the inventory lacked " + std::to_string(added.size()) + " of the game's entries; added " + names);
}

} // namespace skyace
