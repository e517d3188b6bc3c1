#pragma once
#include <vector>

#include "game/gameplay/shop/ShopItemBar.h"
#include "game/repositories/PlayerStorage.h"
#include "game/ui/components/ViewBase.h"

namespace skyace {

// The shop: the loadout's stat bars and mount indicators, coins for a rewarded video and the way
// back to the hangar.
class ShopView : public ViewBase {
    SKY_TYPE(ShopView, ViewBase)
public:
    struct TabSettings {
        engine::Ref<ShopItemBar> Speed;
        engine::Ref<ShopItemBar> Power;
        engine::Ref<ShopItemBar> React;
        engine::Ref<ShopItemBar> Armor;
        std::vector<engine::Ref<engine::GameObject>> missleSlots;
        void Reflect(engine::Reflector& r) {
            r.Field("Speed", Speed);
            r.Field("Power", Power);
            r.Field("React", React);
            r.Field("Armor", Armor);
            r.Field("missleSlots", missleSlots);
        }
    };

    void Initialize() override;
    void ApplyMissleSlots();
    void ApplyBarsData(PlayerStorage::StorageData& data);
    void OnRewardReady(bool value);
    void Start() override;
    void GetMoney(int value);
    void Pop();
    void OnDisable() override;

    void Reflect(engine::Reflector& r) override {
        ViewBase::Reflect(r);
        r.Field("m_GetMoney", m_GetMoney);
        r.Field("tabSettings", tabSettings);
    }

    TabSettings tabSettings;

private:
    void ListenToAds();
    engine::Ref<engine::GameObject> m_GetMoney;
    engine::Ref<PlayerStorage> m_Player;
    bool m_Listening = false;
};

} // namespace skyace
