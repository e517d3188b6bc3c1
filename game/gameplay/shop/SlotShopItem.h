#pragma once
#include <vector>

#include "engine/ui/Image.h"
#include "game/core/CoreBehaviour.h"
#include "game/repositories/PlayerStorage.h"

namespace skyace {

// One missile-slot button of the hangar. It shows the slot's empty look, or its filled look with the
// missile's slot icon; a tap on a filled slot empties it, on an empty one opens the missile
// selection for that slot.
class SlotShopItem : public CoreBehaviour {
    SKY_TYPE(SlotShopItem, CoreBehaviour)
public:
    static constexpr const char* SelectView = "MissleSelectView";

    void Initialize() override;
    // Reads the slot from the stored loadout; the argument is not consulted.
    void ChangeHandler(PlayerStorage::StorageData& data);
    void Action();
    void OnEnable() override;
    void OnDisable() override;

    int SlotIndex() const { return m_SlotIndex; }
    bool IsFilled() const;
    // The missile in this slot, "" when empty; std::out_of_range when the loadout has no such slot.
    const std::string& Missle() const;

    void Reflect(engine::Reflector& r) override {
        CoreBehaviour::Reflect(r);
        r.Field("m_SlotIndex", m_SlotIndex);
        r.Field("m_States", m_States);
        r.Field("m_Icon", m_Icon);
    }
    void OnValidate() override;

private:
    int m_SlotIndex = 0;
    std::vector<engine::Ref<engine::GameObject>> m_States; // 0: empty look, 1: filled look
    engine::Ref<engine::Image> m_Icon;
    engine::Ref<PlayerStorage> m_Subscribed;
};

} // namespace skyace
