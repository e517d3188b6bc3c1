#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/DataAsset.h"
#include "engine/assets/Reflect.h"
#include "game/repositories/ICombatAircraftSettings.h"

namespace skyace {

// An enemy's loadout, authored as a data asset; a level builds one enemy per asset. Every enemy takes
// its own copy (Get) and so draws its own colour scheme from the authored list.
class EnemyData : public engine::DataAsset, public ICombatAircraftSettings {
    SKY_TYPE(EnemyData, engine::DataAsset)
public:
    const std::string& Body() const override { return m_Body; }
    const std::string& Wings() const override { return m_Wings; }
    const std::string& Tail() const override { return m_Tail; }
    const std::string& Gun() const override { return m_Gun; }
    const std::vector<std::string>& Slots() const override { return m_Slots; }
    // The colour scheme of this copy: drawn once from m_Colors with the engine's random numbers, then
    // kept. std::out_of_range when m_Colors is empty.
    const std::string& Color() const override;
    const std::vector<std::string>& Colors() const { return m_Colors; }

    // A new copy of the authored loadout with no colour drawn yet. The caller owns it; the enemy
    // aircraft built from it keep it as long as they need it (shared, so copies of an aircraft can
    // share it too).
    std::shared_ptr<EnemyData> Get() const;

    void Reflect(engine::Reflector& r) override;

private:
    std::string m_Body;
    std::string m_Wings;
    std::string m_Tail;
    std::string m_Gun;
    std::vector<std::string> m_Slots;
    std::vector<std::string> m_Colors; // colour schemes to choose from; at least one
    mutable std::string color;         // run-time only
};

} // namespace skyace
