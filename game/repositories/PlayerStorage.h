#pragma once
#include <string>
#include <vector>

#include "game/repositories/ICombatAircraftSettings.h"
#include "game/repositories/Storage.h"

namespace skyace {

// The player's progress counters and loadout as saved in PlayerStorage.save, keys in this order:
// the fields, then the loadout.
class PlayerStorageData : public ICombatAircraftSettings {
public:
    static constexpr const char* TypeName = "StorageData";

    int BaseLevel = 0;
    int Kills = 0;         // enemies destroyed by the player, all runs
    float TotalDamage = 0; // damage, all runs

    const std::string& Body() const override { return m_Body; }
    const std::string& Wings() const override { return m_Wings; }
    const std::string& Tail() const override { return m_Tail; }
    const std::string& Gun() const override { return m_Gun; }
    const std::string& Color() const override { return m_Color; }
    const std::vector<std::string>& Slots() const override { return m_Slots; }
    std::vector<std::string>& Slots() { return m_Slots; }
    void SetBody(std::string v) { m_Body = std::move(v); }
    void SetWings(std::string v) { m_Wings = std::move(v); }
    void SetTail(std::string v) { m_Tail = std::move(v); }
    void SetGun(std::string v) { m_Gun = std::move(v); }
    void SetColor(std::string v) { m_Color = std::move(v); }
    void SetSlots(std::vector<std::string> v) { m_Slots = std::move(v); }

    void Reflect(engine::Reflector& r) {
        r.Field("BaseLevel", BaseLevel);
        r.Field("Kills", Kills);
        r.Field("TotalDamage", TotalDamage);
        r.Field("Body", m_Body);
        r.Field("Wings", m_Wings);
        r.Field("Tail", m_Tail);
        r.Field("Gun", m_Gun);
        r.Field("Color", m_Color);
        r.Field("Slots", m_Slots);
    }
    bool operator==(const PlayerStorageData& o) const {
        return BaseLevel == o.BaseLevel && Kills == o.Kills && TotalDamage == o.TotalDamage && m_Body == o.m_Body &&
               m_Wings == o.m_Wings && m_Tail == o.m_Tail && m_Gun == o.m_Gun && m_Color == o.m_Color &&
               m_Slots == o.m_Slots;
    }

private:
    std::string m_Body = "Body_0";
    std::string m_Wings = "Wing_0";
    std::string m_Tail = "Tail_0";
    std::string m_Gun = "Gun_0";
    std::string m_Color = "Color_0";
    std::vector<std::string> m_Slots; // one missile part name per mount, "" when empty; its length never changes
};

// The player's loadout and counters, and the one way the loadout changes. Keeps the list of part
// names in use (a missile once per slot holding it) for the shop and the missile selection; that list
// is rebuilt at every start and never saved. Operations do not check ownership or the catalogue:
// their callers do.
class PlayerStorage : public Storage<PlayerStorageData> {
    SKY_TYPE(PlayerStorage, Storage<PlayerStorageData>)
public:
    using StorageData = PlayerStorageData;

    // Loads the record, builds the in-use list, logs the loadout and registers this storage.
    void Initialize() override;

    int BaseLevel() const { return Data().BaseLevel; }
    void SetBaseLevel(int value);
    // Counts one kill by the player; the count stops at the largest int.
    void AddKill();
    // Adds to the damage total; it stops at the largest float, so the record always stays writable.
    // A value that is not finite changes nothing.
    void AddDamage(float value);

    // Each replaces one part and notifies; the same name again changes nothing and notifies nobody.
    void ApplyBody(const std::string& value);
    // New wings start with every missile slot empty; the number of slots stays.
    void ApplyWings(const std::string& value);
    void ApplyTail(const std::string& value);
    void ApplyGun(const std::string& value);
    void ApplyColor(const std::string& color);
    // Puts missile `value` into slot `index`. An index outside the slots raises std::out_of_range and
    // changes nothing.
    void ApplyMissle(int index, const std::string& value);
    // Empties slot `index` and notifies, also when it was empty.
    void ApplyMissle(int index);

    bool ContainsPart(const std::string& value) const;
    // Entries of the in-use list equal to `value`: for a missile, the slots holding it.
    int GetPartCount(const std::string& value) const;
    const std::vector<std::string>& PartsList() const { return m_PartsList; }

protected:
    // A loaded file's part names must be in the catalogue and of their field's kind, and its slot
    // list must cover the default's: anything else takes the default loadout's entry for that field.
    void Mend(PlayerStorageData& record, const nlohmann::json& file, engine::ErrorLines& errors) override;

private:
    using Setter = void (PlayerStorageData::*)(std::string);
    // False (nothing changed) when `value` is already the part.
    bool ReplacePart(const std::string& current, Setter set, std::string value);
    void RemovePart(const std::string& value);
    void CheckSlot(int index) const;

    std::vector<std::string> m_PartsList;
};

} // namespace skyace
