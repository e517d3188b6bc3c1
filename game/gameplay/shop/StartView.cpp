#include "game/gameplay/shop/StartView.h"

#include "game/repositories/StorageRepository.h"
#include "game/core/CoreEngine.h"
#include "game/core/StaticInstances.h"
#include "game/gameplay/shop/AircraftStats.h"
#include "game/repositories/MoneyStorage.h"
#include "game/repositories/PartsStorage.h"
#include "game/repositories/PlayerStorage.h"
#include "game/services/GAProvider.h"
#include "game/services/ISProvider.h"
#include "game/ui/components/IViewManager.h"

namespace skyace {

namespace {
ISProvider* Ads() { return StaticInstances::HasInstance<ISProvider>() ? StaticInstances::GetInstance<ISProvider>() : nullptr; }
} // namespace

void StartView::Initialize() {
    ViewBase::Initialize();
    ApplyMissleSlots();
    ApplyBarsData();
    ListenToAds();
}

int StartView::SlotCount() const {
    // The wings decide the mounts; the catalogue keeps their count equal to the wing model's.
    auto* player = Storage().Get<PlayerStorage>();
    if (!player || !StaticInstances::HasInstance<PartsStorage>()) return 0;
    auto* parts = StaticInstances::GetInstance<PartsStorage>();
    const std::string& wings = player->Data().Wings();
    return parts->Contains(wings) ? parts->Get(wings).MissleMounts : 0;
}

void StartView::ApplyMissleSlots() {
    int count = SlotCount();
    for (size_t i = 0; i < tabSettings.missleSlots.size(); ++i)
        if (SlotShopItem* slot = tabSettings.missleSlots[i].get())
            slot->gameObject().SetActive(static_cast<int>(i) < count);
}

void StartView::ApplyBarsData() {
    auto* player = Storage().Get<PlayerStorage>();
    if (!player || !StaticInstances::HasInstance<PartsStorage>()) return;
    AircraftStats stats = AircraftStats::Of(player->Data(), *StaticInstances::GetInstance<PartsStorage>());
    stats.ApplyTo(tabSettings.Speed.get(), tabSettings.Power.get(), tabSettings.React.get(), tabSettings.Armor.get());
}

void StartView::ChangeAircraftHandler() {
    ApplyMissleSlots();
    ApplyBarsData();
}

void StartView::ListenToAds() {
    ISProvider* ads = Ads();
    OnRewardReady(ads && ads->IsRewardReady());
    if (!ads) return;
    // Once only, however often this runs.
    ads->OnRewardReady.RemoveListener(this, &StartView::OnRewardReady);
    ads->OnRewardReady.AddListener(this, &StartView::OnRewardReady);
    m_Listening = true;
}

void StartView::Start() {
    ViewBase::Start();
    // The ad provider starts its events afresh before its first frame, dropping listeners added
    // before that: a screen shown during the start-up (the first hangar) listens again now.
    if (m_Listening) ListenToAds();
}

void StartView::OnRewardReady(bool value) {
    if (engine::GameObject* button = m_GetMoney.get()) button->SetActive(value);
}

void StartView::GetMoney(int value) {
    ISProvider* ads = Ads();
    if (!ads) return;
    ads->ShowReward([value] {
        if (StaticInstances::HasInstance<CoreEngine>())
            if (auto* money = StaticInstances::GetInstance<CoreEngine>()->Storage().Get<MoneyStorage>())
                money->SoftDebit(value);
        if (StaticInstances::HasInstance<GAProvider>()) StaticInstances::GetInstance<GAProvider>()->View("GET_MONEY_START");
    });
}

void StartView::Shop() {
    if (IViewManager* manager = Manager()) manager->Push("ShopView");
}

void StartView::StartGame() {
    if (IViewManager* manager = Manager()) manager->Push("MainView");
}

void StartView::Dispose() { ViewBase::Dispose(); }

void StartView::OnDisable() {
    ViewBase::OnDisable();
    if (m_Listening) {
        if (ISProvider* ads = Ads()) ads->OnRewardReady.RemoveListener(this, &StartView::OnRewardReady);
        m_Listening = false;
    }
}

} // namespace skyace
