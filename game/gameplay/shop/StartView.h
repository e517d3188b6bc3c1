#pragma once
#include <vector>

#include "game/gameplay/shop/ShopItemBar.h"
#include "game/gameplay/shop/SlotShopItem.h"
#include "game/ui/components/ViewBase.h"

namespace skyace {

// The hangar between battles: the stat bars of the loadout, one button per missile mount, the coin
// balance, coins for a rewarded video, and the ways to the shop and into battle.
class StartView : public ViewBase {
    SKY_TYPE(StartView, ViewBase)
public:
    struct TabSettings {
        engine::Ref<ShopItemBar> Speed;
        engine::Ref<ShopItemBar> Power;
        engine::Ref<ShopItemBar> React;
        engine::Ref<ShopItemBar> Armor;
        std::vector<engine::Ref<SlotShopItem>> missleSlots;
        void Reflect(engine::Reflector& r) {
            r.Field("Speed", Speed);
            r.Field("Power", Power);
            r.Field("React", React);
            r.Field("Armor", Armor);
            r.Field("missleSlots", missleSlots);
        }
    };

    void Initialize() override;
    void ApplyBarsData();
    void ApplyMissleSlots();
    void ChangeAircraftHandler();
    void OnRewardReady(bool value);
    void Start() override;
    void GetMoney(int value);
    void Shop();
    void StartGame();
    void Dispose() override;
    void OnDisable() override;
    // Missile mounts of the current wings.
    int SlotCount() const;

    void Reflect(engine::Reflector& r) override {
        ViewBase::Reflect(r);
        r.Field("m_GetMoney", m_GetMoney);
        r.Field("tabSettings", tabSettings);
    }

    TabSettings tabSettings;

private:
    void ListenToAds();
    engine::Ref<engine::GameObject> m_GetMoney;
    bool m_Listening = false;
};

} // namespace skyace
