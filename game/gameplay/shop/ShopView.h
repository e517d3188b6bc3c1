#pragma once
#include <string>
#include <vector>

#include "engine/ui/Toggle.h"
#include "game/gameplay/shop/ShopItemBar.h"
#include "game/gameplay/shop/TabItem.h"
#include "game/repositories/PlayerStorage.h"
#include "game/ui/components/ViewBase.h"

namespace skyace {

class TabItem;
class ViewAircraft;

// The shop: the aircraft preview, the loadout's stat bars, one indicator per missile mount, coins for
// a rewarded video, and a row of category tabs whose pages list the shop entries of one category
// as items to buy and select. Only the page of the tab switched on last holds items.
class ShopView : public ViewBase {
    SKY_TYPE(ShopView, ViewBase)
public:
    struct TabItemsData {
        std::string Category;           // its prefix before "_" or "-" selects the entries
        engine::Ref<engine::GameObject> Tab; // the page, with a scroll view for the items
        engine::Ref<TabItem> ItemTemplate;   // the item kind of this category
        void Reflect(engine::Reflector& r) {
            r.Field("Category", Category);
            r.Field("Tab", Tab);
            r.Field("ItemTemplate", ItemTemplate);
        }
    };
    struct TabSettings {
        engine::Ref<ShopItemBar> Speed;
        engine::Ref<ShopItemBar> Power;
        engine::Ref<ShopItemBar> React;
        engine::Ref<ShopItemBar> Armor;
        std::vector<engine::Ref<engine::Toggle>> tabToggles;
        std::vector<engine::Ref<engine::GameObject>> tabs;
        std::vector<engine::Ref<engine::GameObject>> missleSlots; // mount indicators
        void Reflect(engine::Reflector& r) {
            r.Field("Speed", Speed);
            r.Field("Power", Power);
            r.Field("React", React);
            r.Field("Armor", Armor);
            r.Field("tabToggles", tabToggles);
            r.Field("tabs", tabs);
            r.Field("missleSlots", missleSlots);
        }
    };

    void Initialize() override;
    void ApplyTabs();
    void ChangeTab(bool value);
    void FillTab(engine::GameObject* tab, TabItem* item, const std::string& tag);
    void ApplyMissleSlots();
    void ApplyBarsData(PlayerStorage::StorageData& data);
    void ChangeAircraftHandler();
    void OnRewardReady(bool value);
    void Start() override;
    void GetMoney(int value);
    void Pop();
    void Dispose() override;
    void OnDisable() override;
    void OnValidate() override;

    ViewAircraft* viewAircraft() const { return m_ViewAircraft.get(); }
    // The items listed now (destroyed ones included until the next fill).
    const std::vector<engine::Ref<TabItem>>& Items() const { return m_TabItems; }

    void Reflect(engine::Reflector& r) override {
        ViewBase::Reflect(r);
        r.Field("m_GetMoney", m_GetMoney);
        r.Field("tabItems", tabItems);
        r.Field("tabSettings", tabSettings);
    }

    std::vector<TabItemsData> tabItems;
    TabSettings tabSettings;

protected:
    void SetViewAircraft(ViewAircraft* preview);

private:
    void ListenToAds();
    engine::Ref<engine::GameObject> m_GetMoney;
    engine::Ref<ViewAircraft> m_ViewAircraft;
    std::vector<engine::Ref<TabItem>> m_TabItems;
    bool m_HasItemList = false;
    bool m_ListensToAds = false;
    bool m_IsPopped = false;
    engine::Ref<PlayerStorage> m_Subscribed;
};

} // namespace skyace
