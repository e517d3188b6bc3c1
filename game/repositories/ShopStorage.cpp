#include "game/repositories/ShopStorage.h"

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
    const std::string tag = PartsStorage::GetCategory(category);
    std::vector<PartData*> result;
    for (PartData& part : Data())
        if (part.Name.find(tag) != std::string::npos) result.push_back(&part);
    return result;
}

} // namespace skyace
