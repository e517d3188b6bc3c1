/*
 * Binds a card to one live inventory entry and keeps its look matched to ownership, balance and
 * selection. ApplyPartData stores the entry, lets UpdateState pick the look and subscribes to both
 * storages; their change events lead back through ChangeHandler to ApplyPartData, so a card
 * repaints itself after any purchase or selection that raises them. A tap goes through Action,
 * which acts on the state last picked. Subclasses supply Select and may override the state tests,
 * while _states limits which looks a card can take.
 */
#include "game/gameplay/shop/TabItem.h"

#include "engine/assets/AssetError.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Utils.h"
#include "game/gameplay/shop/HangarServices.h"
#include "game/gameplay/shop/ShopView.h"
#include "game/services/GAProvider.h"

namespace skyace {

void TabItem::Initialize() {
    CoreBehaviour::Initialize();
    shop = engine::Ref<ShopView>(GetComponentInParent<ShopView>(true));
}

void TabItem::ApplyPartData(ShopStorage::PartData& entry) {
    if (engine::Image* image = icon.get()) image->sprite = hangar::Catalogue().Get(entry.Name).Icon;
    // Points into the inventory, so ApplyBuy changes the stored count itself and not a copy.
    partData = &entry;
    UpdateLayouts();
    m_CurrentState = UpdateState();
    // Each storage change runs this method again, so without the flag every change would add more
    // handlers.
    if (!isSubscribe) {
        if (ShopStorage* inventory = hangar::Inventory()) {
            inventory->OnChanged.Add(this, &TabItem::OnShopChanged);
            m_Inventory = engine::Ref<ShopStorage>(inventory);
        }
        PlayerStorage& player = hangar::Player();
        player.OnChanged.Add(this, &TabItem::OnPlayerChanged);
        m_Player = engine::Ref<PlayerStorage>(&player);
        isSubscribe = true;
    }
}

// The first test that succeeds has already switched the look, so the order sets the priority. With
// all looks allowed, an unselected entry with 1 of 3 owned shows its price while affordable and
// Select when it is not; at 3 of 3 it shows Select.
TabItem::State TabItem::UpdateState() {
    if (ApplyStateSelected()) return State::Selected;
    if (partData && ApplyStateCoins(partData->Price)) return State::Coins;
    if (ApplyStateSelect()) return State::Select;
    if (ApplyStateDisabled()) return State::Disabled;
    // Nothing switched: the previous look stays.
    return State::Nothing;
}

void TabItem::DisableAllStates() {
    // The looks exclude each other, so Show clears them all before it activates one.
    for (auto* look : {&costSettings.coins, &costSettings.video, &costSettings.disabled, &costSettings.select,
                       &costSettings.selected})
        if (engine::GameObject* g = look->get()) g->SetActive(false);
}

void TabItem::Show(const engine::Ref<engine::GameObject>& look) {
    DisableAllStates();
    if (engine::GameObject* g = look.get()) g->SetActive(true);
}

void TabItem::ShowPrice(int value) {
    const std::string text = Utils::ToMoneyFormat(value);
    for (auto& label : costSettings.coinsValue)
        if (engine::Text* t = label.get()) t->SetText(text);
}

bool TabItem::ApplyStateSelected() {
    if (!Allows(State::Selected) || !partData || !partData->IsSelected()) return false;
    Show(costSettings.selected);
    UpdateLayouts();
    return true;
}

bool TabItem::ApplyStateCoins(int cost) {
    if (!Allows(State::Coins) || !partData || partData->CurrentCount == partData->MaxCount) return false;
    MoneyStorage* money = hangar::Money();
    // An unaffordable price counts as a failed test, which lets UpdateState go on to Select or
    // Disabled.
    if (!money || !money->CheckCost(cost)) return false;
    Show(costSettings.coins);
    ShowPrice(cost);
    UpdateLayouts();
    return true;
}

bool TabItem::ApplyStateVideo() {
    if (!Allows(State::Video)) return false;
    Show(costSettings.video);
    UpdateLayouts();
    return true;
}

bool TabItem::ApplyStateSelect() {
    if (!partData || !Allows(State::Select) || partData->IsSelected() || partData->CurrentCount == 0) return false;
    Show(costSettings.select);
    UpdateLayouts();
    return true;
}

bool TabItem::ApplyStateDisabled() {
    if (!Allows(State::Disabled)) return false;
    Show(costSettings.disabled);
    // The disabled look carries the price too, so the player sees what is lacking.
    if (partData) ShowPrice(partData->Price);
    UpdateLayouts();
    return true;
}

void TabItem::Action() {
    switch (m_CurrentState) {
    case State::Coins: Buy(); break;
    case State::Video: Ad(); break;
    case State::Select: Select(); break;
    // Selected, Disabled and Nothing ignore the tap.
    default: break;
    }
}

bool TabItem::ApplyBuy() {
    if (!partData || partData->CurrentCount >= partData->MaxCount) return false;
    MoneyStorage* money = hangar::Money();
    // Payment comes before the count: if SoftCredit refuses, the entry is untouched. Apply follows
    // last, so the inventory is told once the new count is in place.
    if (!money || !money->SoftCredit(partData->Price)) return false;
    partData->CurrentCount += 1;
    if (ShopStorage* inventory = hangar::Inventory()) inventory->Apply();
    return true;
}

void TabItem::Buy() {
    if (!ApplyBuy()) return;
    // Copied because Select is virtual and may lead to changes of partData before the name is
    // reported.
    const std::string name = partData->Name;
    // A bought part is put to use at once, without a second tap.
    Select();
    if (GAProvider* ga = hangar::Analytics()) ga->Buy(name);
}

ViewAircraft* TabItem::Preview() const {
    ViewAircraft* preview = Shop() ? Shop()->viewAircraft() : nullptr;
    if (!preview) engine::Log::Error(std::string(TypeName()) + " '" + gameObject().name + "': no shop preview to fit the part on");
    return preview;
}

void TabItem::ChangeHandler() {
    if (partData) ApplyPartData(*partData);
}

void TabItem::UpdateLayouts() {
    if (auto* rect = GetComponent<engine::RectTransform>()) Utils::UpdateLayout(*rect);
}

void TabItem::ApplyBars(float first, float second) {
    // Cards may have fewer than two bars; the values without a bar are dropped.
    if (bars.size() > 0)
        if (ShopItemBar* b = bars[0].get()) b->ApplyValue(first);
    if (bars.size() > 1)
        if (ShopItemBar* b = bars[1].get()) b->ApplyValue(second);
}

void TabItem::OnDisable() {
    // For good: the shop never reactivates an item, it makes new ones.
    if (ShopStorage* inventory = m_Inventory.get()) inventory->OnChanged.Remove(this, &TabItem::OnShopChanged);
    if (PlayerStorage* player = m_Player.get()) player->OnChanged.Remove(this, &TabItem::OnPlayerChanged);
    m_Inventory.Reset();
    m_Player.Reset();
    CoreBehaviour::OnDisable();
}

void TabItem::OnValidate() {
    const std::string where = std::string(TypeName()) + " on '" + gameObject().name + "'";
    // _states is a set of bits: 26 is 2 + 8 + 16 and allows Coins, Select and Selected, but not
    // Disabled (1) or Video (4). Both Coins and Disabled write the price, hence the labels are
    // required for either.
    const bool showsPrice = Allows(State::Coins) || Allows(State::Disabled);
    if (showsPrice && costSettings.coinsValue.size() < 2)
        throw engine::AssetError(where + ": costSettings.coinsValue needs two labels");
}

} // namespace skyace
