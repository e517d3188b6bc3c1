#pragma once
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/CoreBehaviour.h"
#include "game/gameplay/shop/ShopItemBar.h"
#include "game/repositories/PlayerStorage.h"
#include "game/repositories/ShopStorage.h"

namespace skyace {

class ShopView;
class ViewAircraft;

// One card of a shop tab: shows one shop entry, picks its presentation (price to pay, unaffordable,
// owned and selectable, in use) and turns a tap into a purchase or a selection. The kinds of item
// differ only in what they show and in what selecting does.
class TabItem : public CoreBehaviour {
    SKY_ABSTRACT_TYPE(TabItem, CoreBehaviour)
public:
    enum class State : int { Nothing = 0, Disabled = 1, Coins = 2, Video = 4, Select = 8, Selected = 16 };

    struct CostSettings {
        engine::Ref<engine::GameObject> coins;
        std::vector<engine::Ref<engine::Text>> coinsValue; // both show the price
        engine::Ref<engine::GameObject> video;
        engine::Ref<engine::GameObject> disabled;
        engine::Ref<engine::GameObject> select;
        engine::Ref<engine::GameObject> selected;
        void Reflect(engine::Reflector& r) {
            r.Field("coins", coins);
            r.Field("coinsValue", coinsValue);
            r.Field("video", video);
            r.Field("disabled", disabled);
            r.Field("select", select);
            r.Field("selected", selected);
        }
    };

    void Initialize() override;
    virtual void ApplyPartData(ShopStorage::PartData& entry);
    State UpdateState();
    virtual void DisableAllStates();
    virtual bool ApplyStateCoins(int cost);
    virtual bool ApplyStateVideo();
    virtual bool ApplyStateDisabled();
    virtual bool ApplyStateSelect();
    virtual bool ApplyStateSelected();
    virtual void Buy();
    // Steps 1 to 4 of a purchase: false, and nothing changed, when the maximum is owned or the
    // balance does not cover the price.
    bool ApplyBuy();
    virtual void Ad() {}
    virtual void Select() {}
    virtual void Action();
    void ChangeHandler();
    void UpdateLayouts();
    void OnDisable() override;

    State CurrentState() const { return m_CurrentState; }
    ShopStorage::PartData* PartData() const { return partData; }
    ShopView* Shop() const { return shop.get(); }
    bool Allows(State s) const { return (static_cast<int>(_states) & static_cast<int>(s)) != 0; }

    void Reflect(engine::Reflector& r) override {
        CoreBehaviour::Reflect(r);
        r.Field("bars", bars);
        r.Field("icon", icon);
        r.Field("costSettings", costSettings);
        r.Field("_states", _states);
    }
    void OnValidate() override;

protected:
    void SetCurrentState(State s) { m_CurrentState = s; }
    // Deactivates every look, then shows `look` and rebuilds the card's layout.
    void Show(const engine::Ref<engine::GameObject>& look);
    void ShowPrice(int value);
    void ApplyBars(float first, float second);
    // The shop's preview, or none (logged) when the item is not in a shop with one.
    ViewAircraft* Preview() const;

    ShopStorage::PartData* partData = nullptr; // the live inventory entry
    std::vector<engine::Ref<ShopItemBar>> bars;
    engine::Ref<engine::Image> icon;
    CostSettings costSettings;
    State _states = State::Nothing; // the presentations this item may take (flags)

private:
    void OnShopChanged(std::vector<ShopStorage::PartData>&) { ChangeHandler(); }
    void OnPlayerChanged(PlayerStorage::StorageData&) { ChangeHandler(); }

    State m_CurrentState = State::Nothing;
    engine::Ref<ShopView> shop;
    bool isSubscribe = false;
    engine::Ref<ShopStorage> m_Inventory;
    engine::Ref<PlayerStorage> m_Player;
};

} // namespace skyace
