#pragma once
#include <vector>

#include "engine/ui/Image.h"
#include "game/core/CoreBehaviour.h"
#include "game/repositories/PlayerStorage.h"

namespace skyace {

// One missile-slot button of the hangar: empty, it opens the missile selection for its slot; filled,
// a tap takes the missile out.
class SlotShopItem : public CoreBehaviour {
    SKY_TYPE(SlotShopItem, CoreBehaviour)
public:
    void Initialize() override;
    void ChangeHandler(PlayerStorage::StorageData& data);
    void Action();
    int SlotIndex() const { return m_SlotIndex; }

    void OnEnable() override;
    void OnDisable() override;
    void OnValidate() override;
    void Reflect(engine::Reflector& r) override {
        CoreBehaviour::Reflect(r);
        r.Field("m_SlotIndex", m_SlotIndex);
        r.Field("m_States", m_States);
        r.Field("m_Icon", m_Icon);
    }

private:
    void Refresh();

    int m_SlotIndex = 0;
    std::vector<engine::Ref<engine::GameObject>> m_States; // empty look, filled look
    engine::Ref<engine::Image> m_Icon;
    engine::Ref<PlayerStorage> m_Subscribed;
};

} // namespace skyace
