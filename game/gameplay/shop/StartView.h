#pragma once
#include <vector>

#include "game/gameplay/shop/ShopItemBar.h"
#include "game/gameplay/shop/SlotShopItem.h"
#include "game/ui/components/ViewBase.h"

namespace skyace {

class ViewAircraft;

// The hangar between battles: the aircraft preview, the loadout's four stat bars, one button per
// missile mount of the current wings, coins for a rewarded video, and the ways to the shop and into
// battle. Built afresh every time it becomes the top screen.
class StartView : public ViewBase {
    SKY_TYPE(StartView, ViewBase)
public:
    static constexpr float PreviewScale = 150.0f;
    static constexpr float PreviewScaleDuration = 0.2f;

    struct TabSettings {
        engine::Ref<ShopItemBar> Speed;
        engine::Ref<ShopItemBar> Power;
        engine::Ref<ShopItemBar> React;
        engine::Ref<ShopItemBar> Armor;
        std::vector<engine::Ref<SlotShopItem>> missleSlots; // index i shown for mount i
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

    ViewAircraft* viewAircraft() const { return m_ViewAircraft.get(); }

    void Reflect(engine::Reflector& r) override {
        ViewBase::Reflect(r);
        r.Field("m_GetMoney", m_GetMoney);
        r.Field("tabSettings", tabSettings);
    }

    TabSettings tabSettings;

private:
    void ListenToAds();
    engine::Ref<engine::GameObject> m_GetMoney;
    engine::Ref<ViewAircraft> m_ViewAircraft;
    bool m_ListensToAds = false;
};

} // namespace skyace
