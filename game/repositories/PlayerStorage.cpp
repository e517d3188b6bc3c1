#include "game/repositories/PlayerStorage.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Log.h"
#include "game/core/StaticInstances.h"

namespace skyace {

void PlayerStorage::Initialize() {
    Storage::Initialize();
    const StorageData& d = Data();
    m_PartsList = {d.Body(), d.Gun(), d.Tail(), d.Wings(), d.Color()};
    engine::Log::Info("Body => " + d.Body() + "\nWing => " + d.Wings() + "\nTail => " + d.Tail() +
                      "\nGun => " + d.Gun() + "\n" + "Slots => [" + std::to_string(d.Slots().size()) + "]");
    for (const std::string& missle : d.Slots())
        if (!missle.empty()) m_PartsList.push_back(missle);
    StaticInstances::AddInstance<PlayerStorage>(this);
}

void PlayerStorage::SetBaseLevel(int value) {
    Data().BaseLevel = value;
    AutoApply();
}

void PlayerStorage::RemovePart(const std::string& value) {
    auto it = std::find(m_PartsList.begin(), m_PartsList.end(), value);
    if (it != m_PartsList.end()) m_PartsList.erase(it);
}

bool PlayerStorage::ReplacePart(const std::string& current, Setter set, std::string value) {
    if (current == value) return false;
    RemovePart(current);
    (Data().*set)(value);
    m_PartsList.push_back(value);
    return true;
}

void PlayerStorage::ApplyBody(const std::string& value) {
    if (ReplacePart(Data().Body(), &StorageData::SetBody, value)) Apply();
}

void PlayerStorage::ApplyTail(const std::string& value) {
    if (ReplacePart(Data().Tail(), &StorageData::SetTail, value)) Apply();
}

void PlayerStorage::ApplyGun(const std::string& value) {
    if (ReplacePart(Data().Gun(), &StorageData::SetGun, value)) Apply();
}

void PlayerStorage::ApplyColor(const std::string& color) {
    if (ReplacePart(Data().Color(), &StorageData::SetColor, color)) Apply();
}

void PlayerStorage::ApplyWings(const std::string& value) {
    if (!ReplacePart(Data().Wings(), &StorageData::SetWings, value)) return;
    for (std::string& slot : Data().Slots()) {
        RemovePart(slot);
        slot.clear();
    }
    Apply();
}

void PlayerStorage::CheckSlot(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= Data().Slots().size())
        throw std::out_of_range("Index was out of range. Must be non-negative and less than the size of the "
                                "collection. (Parameter 'index', value " +
                                std::to_string(index) + ")");
}

void PlayerStorage::ApplyMissle(int index, const std::string& value) {
    CheckSlot(index);
    std::string& slot = Data().Slots()[index];
    if (slot == value) return;
    RemovePart(slot);
    slot = value;
    // An empty name empties the slot; the in-use list only holds filled slots.
    if (!slot.empty()) m_PartsList.push_back(slot);
    Apply();
}

void PlayerStorage::ApplyMissle(int index) {
    CheckSlot(index);
    std::string& slot = Data().Slots()[index];
    RemovePart(slot);
    slot.clear();
    Apply();
}

bool PlayerStorage::ContainsPart(const std::string& value) const {
    return std::find(m_PartsList.begin(), m_PartsList.end(), value) != m_PartsList.end();
}

int PlayerStorage::GetPartCount(const std::string& value) const {
    return static_cast<int>(std::count(m_PartsList.begin(), m_PartsList.end(), value));
}

} // namespace skyace
