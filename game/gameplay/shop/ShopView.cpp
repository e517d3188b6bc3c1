/*
 * Drives the shop screen: Initialize finds the aircraft preview, lets it grow in, fills the first
 * tab and subscribes to the preview, the player storage and the ad provider. From then on events
 * keep the screen current: a tab switch rebuilds the one shared item list, a preview change
 * updates the mount indicators, and a storage change updates the stat bars. Dispose lets go of the
 * preview and shrinks it, while OnDisable drops the storage and ad subscriptions. Tab toggles,
 * pages and tabItems are parallel lists joined by index, which OnValidate checks.
 */
#include "game/gameplay/shop/ShopView.h"

#include <stdexcept>

#include "engine/Engine.h"
#include "engine/assets/AssetError.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiTweens.h"
#include "game/gameplay/shop/AircraftStats.h"
#include "game/gameplay/shop/HangarServices.h"
#include "game/gameplay/shop/StartView.h"
#include "game/gameplay/shop/TabItem.h"
#include "game/gameplay/shop/ViewAircraft.h"
#include "game/services/GAProvider.h"
#include "game/services/ISProvider.h"
#include "game/ui/components/IViewManager.h"

namespace skyace {

void ShopView::SetViewAircraft(ViewAircraft* preview) { m_ViewAircraft = engine::Ref<ViewAircraft>(preview); }

void ShopView::Initialize() {
    ViewBase::Initialize();
    // The preview initialises itself when it becomes active.
    SetViewAircraft(GetComponentInChildren<ViewAircraft>(true));
    if (ViewAircraft* preview = m_ViewAircraft.get()) {
        // Starts from zero so that the tween has the whole way to grow; Dispose runs the same
        // scale back to 0.
        preview->transform().SetLocalScale(engine::Vector3(0));
        engine::tween::Scale(preview->transform(), StartView::PreviewScale, StartView::PreviewScaleDuration);
        preview->OnChange.Add(this, &ShopView::ChangeAircraftHandler);
    }
    ApplyTabs();
    if (!tabSettings.tabToggles.empty())
        if (engine::Toggle* first = tabSettings.tabToggles[0].get()) first->SetIsOn(true);
    // The explicit call fills the page of whichever toggle is on, so the first list does not
    // depend on SetIsOn having raised an event.
    ChangeTab(true);
    ApplyMissleSlots();
    PlayerStorage& player = hangar::Player();
    ApplyBarsData(player.Data());
    // The reference doubles as the subscribed flag and as the record of which storage to leave in
    // OnDisable, so a repeated Initialize adds no second handler.
    if (!m_Subscribed) {
        player.OnChanged.Add(this, &ShopView::ApplyBarsData);
        m_Subscribed = engine::Ref<PlayerStorage>(&player);
    }
    ListenToAds();
    if (GAProvider* ga = hangar::Analytics()) ga->View("SHOP");
}

void ShopView::ApplyTabs() {
    for (size_t i = 0; i < tabSettings.tabToggles.size(); ++i) {
        engine::Toggle* toggle = tabSettings.tabToggles[i].get();
        if (engine::GameObject* page = tabSettings.tabs[i].get()) page->SetActive(toggle && toggle->isOn);
    }
}

void ShopView::ChangeTab(bool value) {
    // Switching tabs turns one toggle off and another on; ignoring the false half avoids a
    // needless pass. Calls that arrive before the view is initialised are ignored too.
    if (!value || !IsInitialized()) return;
    for (size_t i = 0; i < tabSettings.tabToggles.size(); ++i) {
        engine::Toggle* toggle = tabSettings.tabToggles[i].get();
        TabItemsData& data = tabItems[i];
        engine::GameObject* page = data.Tab.get();
        if (toggle && toggle->isOn) {
            // Fills before showing the page. Since FillTab empties the shared list first, two
            // toggles that are both on would leave items just on the later page.
            FillTab(page, data.ItemTemplate.get(), data.Category);
            if (page) page->SetActive(true);
        } else if (page) {
            page->SetActive(false);
        }
    }
}

void ShopView::FillTab(engine::GameObject* tab, TabItem* item, const std::string& tag) {
    // One list for every page: a fill removes the items of all pages.
    if (m_HasItemList) {
        for (auto& listed : m_TabItems)
            if (TabItem* t = listed.get()) t->Dispose();
        m_TabItems.clear();
    }
    m_HasItemList = true;
    // The checks come after the clearing, so when one of them throws the old items are already
    // disposed and the list is empty.
    if (!tab) throw std::logic_error("ShopView: the page of the '" + tag + "' tab is missing");
    if (!item) throw std::logic_error("ShopView: the '" + tag + "' tab has no item template");
    engine::ScrollRect* scroll = tab->GetComponentInChildren<engine::ScrollRect>(true);
    engine::RectTransform* content = scroll ? scroll->content.get() : nullptr;
    if (!content) throw std::logic_error("ShopView: the page '" + tab->name + "' has no scroll view with a content");
    ShopStorage* inventory = hangar::Inventory();
    if (!inventory) throw std::logic_error("the shop needs the ShopStorage in the storage list");
    for (ShopStorage::PartData* entry : inventory->GetParts(tag)) {
        TabItem* created = Create(item, content->transform());
        m_TabItems.emplace_back(created);
        // The item keeps a pointer to this entry rather than a copy, so the inventory's entries
        // must stay in place while the items are listed.
        created->ApplyPartData(*entry);
    }
}

void ShopView::ApplyMissleSlots() {
    ViewAircraft* preview = m_ViewAircraft.get();
    // Without a preview there are no mounts and every indicator is hidden. With 2 mounts and 4
    // indicators, 0 and 1 show while 2 and 3 are hidden.
    const int mounts = preview ? preview->SlotCount() : 0;
    for (size_t i = 0; i < tabSettings.missleSlots.size(); ++i)
        if (engine::GameObject* indicator = tabSettings.missleSlots[i].get())
            indicator->SetActive(static_cast<int>(i) < mounts);
}

// The argument is ignored: the stats are worked out from the current loadout and the catalogue,
// which lets Initialize and the storage event share this method.
void ShopView::ApplyBarsData(PlayerStorage::StorageData&) {
    AircraftStats::Of(hangar::Player().Data(), hangar::Catalogue())
        .ApplyTo(tabSettings.Speed.get(), tabSettings.Power.get(), tabSettings.React.get(), tabSettings.Armor.get());
}

// The stat bars are left alone here, because they follow the player storage's OnChanged.
void ShopView::ChangeAircraftHandler() { ApplyMissleSlots(); }

void ShopView::ListenToAds() {
    ISProvider* ads = hangar::Ads();
    // Sets the button from the present state at once instead of waiting for the next event;
    // without a provider it is hidden.
    OnRewardReady(ads && ads->IsRewardReady());
    if (!ads) return;
    // Once only, however often this runs.
    ads->OnRewardReady.RemoveListener(this, &ShopView::OnRewardReady);
    ads->OnRewardReady.AddListener(this, &ShopView::OnRewardReady);
    m_ListensToAds = true;
}

void ShopView::Start() {
    ViewBase::Start();
    // The ad provider starts its events afresh before its first frame, dropping the listeners added
    // before that: a screen shown during the start-up (the first hangar) listens again now.
    if (m_ListensToAds) ListenToAds();
}

void ShopView::OnRewardReady(bool value) {
    if (engine::GameObject* button = m_GetMoney.get()) button->SetActive(value);
}

void ShopView::GetMoney(int value) {
    ISProvider* ads = hangar::Ads();
    if (!ads) return;
    // Captures the amount alone, not the screen, so the reward can still be paid if the shop has
    // closed before the callback runs.
    ads->ShowReward([value] {
        if (MoneyStorage* money = hangar::Money()) money->SoftDebit(value);
        if (GAProvider* ga = hangar::Analytics()) ga->View("GET_MONEY_SHOP");
    });
}

void ShopView::Pop() {
    // The screen stops taking input below; a call that still gets through does nothing.
    if (m_IsPopped) return;
    // Set before the manager is called, so a nested Pop from within that call returns at once.
    m_IsPopped = true;
    if (IViewManager* manager = Manager()) manager->Pop();
    if (engine::CanvasGroup* group = canvasGroup.get()) group->interactable = false;
}

void ShopView::Dispose() {
    if (ViewAircraft* preview = m_ViewAircraft.get()) {
        preview->OnChange.Remove(this, &ShopView::ChangeAircraftHandler);
        // The growing tween may still be running if the screen closes within its 0.2 s; it must
        // end first, or both tweens would write the same scale.
        engine::Engine::Current().tweens().KillAll(&preview->transform());
        engine::tween::Scale(preview->transform(), 0, StartView::PreviewScaleDuration);
    }
    ViewBase::Dispose();
}

void ShopView::OnDisable() {
    if (m_ListensToAds) {
        if (ISProvider* ads = hangar::Ads()) ads->OnRewardReady.RemoveListener(this, &ShopView::OnRewardReady);
        m_ListensToAds = false;
    }
    // Leaves the storage recorded at subscription; the reference yields null if that storage is
    // gone. Resetting it allows a later Initialize to subscribe again.
    if (PlayerStorage* player = m_Subscribed.get()) player->OnChanged.Remove(this, &ShopView::ApplyBarsData);
    m_Subscribed.Reset();
    ViewBase::OnDisable();
}

void ShopView::OnValidate() {
    const size_t tabs = tabSettings.tabToggles.size();
    // ApplyTabs and ChangeTab index both lists by toggle without a bounds check, so 4 toggles with
    // 3 pages must be refused here. Extra pages or tabItems are harmless and simply not reached.
    if (tabSettings.tabs.size() < tabs || tabItems.size() < tabs)
        throw engine::AssetError("ShopView on '" + gameObject().name + "': " + std::to_string(tabs) +
                                 " tab toggles need as many tabs and tabItems");
    for (size_t i = 0; i < tabs; ++i)
        if (!tabItems[i].Tab.IsSet() || !tabItems[i].ItemTemplate.IsSet())
            throw engine::AssetError("ShopView on '" + gameObject().name + "': tabItems[" + std::to_string(i) +
                                     "] needs a Tab and an ItemTemplate");
}

} // namespace skyace
