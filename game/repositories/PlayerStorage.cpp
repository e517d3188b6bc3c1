/*
 * Keeps the player's loadout record together with a flat list of the part names in use, and
 * changes the two in step. Initialize loads the record, which Mend repairs if it came from a file,
 * and then builds the list from it. A loadout change takes the old name out of the list, updates
 * the record and the list, and notifies last, so listeners find both already up to date. The
 * counters touch only the record.
 */
#include "game/repositories/PlayerStorage.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/assets/JsonText.h"
#include "engine/core/Log.h"
#include "game/core/StaticInstances.h"
#include "game/repositories/PartsStorage.h"

namespace skyace {

void PlayerStorage::Initialize() {
    // Must come first: the list below is built from the live record that this call fills. The
    // change event raised during loading therefore comes before the list is rebuilt.
    Storage::Initialize();
    const StorageData& d = Data();
    // Assigning replaces the old contents, so running Initialize again does not list parts twice.
    m_PartsList = {d.Body(), d.Gun(), d.Tail(), d.Wings(), d.Color()};
    engine::Log::Info("Body => " + d.Body() + "\nWing => " + d.Wings() + "\nTail => " + d.Tail() +
                      "\nGun => " + d.Gun() + "\n" + "Slots => [" + std::to_string(d.Slots().size()) + "]");
    for (const std::string& missle : d.Slots())
        if (!missle.empty()) m_PartsList.push_back(missle);
    StaticInstances::AddInstance<PlayerStorage>(this);
}

void PlayerStorage::SetBaseLevel(int value) {
    Data().BaseLevel = value;
    // Notifies only while _autoApply is on, unlike the loadout methods, which call Apply directly.
    AutoApply();
}

void PlayerStorage::AddKill() {
    // Tested before adding, because going past the largest int is undefined behaviour. Listeners
    // are not notified.
    if (Data().Kills < std::numeric_limits<int>::max()) Data().Kills += 1;
}

void PlayerStorage::AddDamage(float value) {
    if (!std::isfinite(value)) return;
    constexpr float MOST = std::numeric_limits<float>::max();
    // Two finite floats can still add up to infinity; the clamp brings that back to the largest
    // float.
    Data().TotalDamage = std::clamp(Data().TotalDamage + value, -MOST, MOST);
}

void PlayerStorage::Mend(PlayerStorageData& record, const nlohmann::json& file, engine::ErrorLines& errors) {
    const PlayerStorageData& defaults = DefaultData();
    const PartsStorage* parts =
        StaticInstances::HasInstance<PartsStorage>() ? StaticInstances::GetInstance<PartsStorage>() : nullptr;
    // Without a catalogue (a scene without game data) names cannot be checked.
    auto known = [&](const std::string& name, const char* category) {
        // The category is checked as well as the name, so a real part in the wrong field is
        // refused: "Wing_0" saved as Body has category "Wing", not "Body".
        return !parts || (parts->Contains(name) && PartsStorage::GetCategory(name) == category);
    };
    struct PartField {
        const char* key;
        const char* category;
        const std::string& (PlayerStorageData::*get)() const;
        Setter set;
    };
    // Key and category are separate because they can differ: the field is "Wings", but its part
    // names start with "Wing".
    const PartField fields[] = {{"Body", "Body", &PlayerStorageData::Body, &PlayerStorageData::SetBody},
                                {"Wings", "Wing", &PlayerStorageData::Wings, &PlayerStorageData::SetWings},
                                {"Tail", "Tail", &PlayerStorageData::Tail, &PlayerStorageData::SetTail},
                                {"Gun", "Gun", &PlayerStorageData::Gun, &PlayerStorageData::SetGun},
                                {"Color", "Color", &PlayerStorageData::Color, &PlayerStorageData::SetColor}};
    for (const PartField& f : fields) {
        const std::string& value = (record.*f.get)();
        if (known(value, f.category)) continue;
        const std::string& fallback = (defaults.*f.get)();
        // The message is built before the setter runs, because value refers to the string in the
        // record that the setter overwrites.
        errors.Error("field '" + std::string(f.key) + "': " + engine::json_text::Describe(value) + " is no " + f.category +
                     " part of the catalogue; using the default '" + fallback + "'");
        (record.*f.set)(fallback);
    }

    std::vector<std::string>& slots = record.Slots();
    const size_t wanted = defaults.Slots().size();
    // The file itself has to be asked: the record started as a copy of the defaults, so a missing
    // key already shows the default slots and could not be noticed from the record.
    if (!file.is_object() || !file.contains("Slots")) {
        slots = defaults.Slots();
        errors.Error("field 'Slots': missing; using the default " + std::to_string(wanted) + " slots");
    } else if (slots.size() < wanted) {
        errors.Error("field 'Slots': " + std::to_string(slots.size()) + " entries, fewer than the " +
                     std::to_string(wanted) + " missile mounts; the rest are empty");
        // Adds empty names at the end: with 6 default slots, a file with 4 keeps those and gains 2
        // empty ones. A list longer than the default keeps its length.
        slots.resize(wanted);
    }
    for (size_t i = 0; i < slots.size(); ++i) {
        if (slots[i].empty() || known(slots[i], "Missle")) continue;
        // Slots beyond the default's length have no default entry to take, so they fall back to
        // empty.
        const std::string fallback = i < wanted ? defaults.Slots()[i] : std::string();
        errors.Error("field 'Slots[" + std::to_string(i) + "]': " + engine::json_text::Describe(slots[i]) +
                     " is no missile of the catalogue; using " +
                     (fallback.empty() ? "an empty slot" : "'" + fallback + "'"));
        slots[i] = fallback;
    }
}

void PlayerStorage::RemovePart(const std::string& value) {
    // Erases only the first match, so when two slots hold the same missile, emptying one leaves
    // the other counted. A name not in the list is ignored.
    auto it = std::find(m_PartsList.begin(), m_PartsList.end(), value);
    if (it != m_PartsList.end()) m_PartsList.erase(it);
}

bool PlayerStorage::ReplacePart(const std::string& current, Setter set, std::string value) {
    if (current == value) return false;
    // Has to precede the setter: current refers to the record's own string, which holds the new
    // name once the setter has run. Taking value by copy keeps it intact even if the caller passed
    // a reference into the list being erased from.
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
    // Each missile leaves the list before its slot is cleared, since RemovePart needs the name.
    // Apply waits until after the loop, so listeners get one event showing the new wings and the
    // empty slots together.
    for (std::string& slot : Data().Slots()) {
        RemovePart(slot);
        slot.clear();
    }
    Apply();
}

void PlayerStorage::CheckSlot(int index) const {
    // With 4 slots, 0 to 3 pass and 4 throws; with no slots, every index throws.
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
