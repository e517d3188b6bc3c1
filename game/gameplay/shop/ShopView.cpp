#include "game/gameplay/shop/ShopView.h"

#include "game/repositories/StorageRepository.h"
#include "game/core/CoreEngine.h"
#include "game/core/StaticInstances.h"
#include "game/gameplay/shop/AircraftStats.h"
#include "game/repositories/MoneyStorage.h"
#include "game/repositories/PartsStorage.h"
#include "game/services/GAProvider.h"
#include "game/services/ISProvider.h"
#include "game/ui/components/IViewManager.h"

namespace skyace {

namespace {
ISProvider* Ads() { return StaticInstances::HasInstance<ISProvider>() ? StaticInstances::GetInstance<ISProvider>() : nullptr; }
GAProvider* Analytics() {
    return StaticInstances::HasInstance<GAProvider>() ? StaticInstances::GetInstance<GAProvider>() : nullptr;
}
} // namespace

void ShopView::Initialize() {
    ViewBase::Initialize();
    ApplyMissleSlots();
    if (auto* player = Storage().Get<PlayerStorage>()) {
        ApplyBarsData(player->Data());
        player->OnChanged.Add(this, &ShopView::ApplyBarsData);
        m_Player = engine::Ref<PlayerStorage>(player);
    }
    ListenToAds();
    if (GAProvider* ga = Analytics()) ga->View("SHOP");
}

void ShopView::ApplyMissleSlots() {
    int count = 0;
    if (auto* player = Storage().Get<PlayerStorage>(); player && StaticInstances::HasInstance<PartsStorage>()) {
        auto* parts = StaticInstances::GetInstance<PartsStorage>();
        if (parts->Contains(player->Data().Wings())) count = parts->Get(player->Data().Wings()).MissleMounts;
    }
    for (size_t i = 0; i < tabSettings.missleSlots.size(); ++i)
        if (engine::GameObject* slot = tabSettings.missleSlots[i].get()) slot->SetActive(static_cast<int>(i) < count);
}

void ShopView::ApplyBarsData(PlayerStorage::StorageData&) {
    auto* player = Storage().Get<PlayerStorage>();
    if (!player || !StaticInstances::HasInstance<PartsStorage>()) return;
    AircraftStats stats = AircraftStats::Of(player->Data(), *StaticInstances::GetInstance<PartsStorage>());
    stats.ApplyTo(tabSettings.Speed.get(), tabSettings.Power.get(), tabSettings.React.get(), tabSettings.Armor.get());
}

void ShopView::ListenToAds() {
    ISProvider* ads = Ads();
    OnRewardReady(ads && ads->IsRewardReady());
    if (!ads) return;
    // Once only, however often this runs.
    ads->OnRewardReady.RemoveListener(this, &ShopView::OnRewardReady);
    ads->OnRewardReady.AddListener(this, &ShopView::OnRewardReady);
    m_Listening = true;
}

void ShopView::Start() {
    ViewBase::Start();
    // The ad provider starts its events afresh before its first frame, dropping listeners added
    // before that: a screen shown during the start-up (the first hangar) listens again now.
    if (m_Listening) ListenToAds();
}

void ShopView::OnRewardReady(bool value) {
    if (engine::GameObject* button = m_GetMoney.get()) button->SetActive(value);
}

void ShopView::GetMoney(int value) {
    ISProvider* ads = Ads();
    if (!ads) return;
    ads->ShowReward([value] {
        if (StaticInstances::HasInstance<CoreEngine>())
            if (auto* money = StaticInstances::GetInstance<CoreEngine>()->Storage().Get<MoneyStorage>())
                money->SoftDebit(value);
        if (GAProvider* ga = Analytics()) ga->View("GET_MONEY_SHOP");
    });
}

void ShopView::Pop() {
    if (IViewManager* manager = Manager()) manager->Pop();
    // A second tap while the shop fades out does nothing.
    if (engine::CanvasGroup* group = canvasGroup.get()) group->interactable = false;
}

void ShopView::OnDisable() {
    if (m_Listening) {
        if (ISProvider* ads = Ads()) ads->OnRewardReady.RemoveListener(this, &ShopView::OnRewardReady);
        m_Listening = false;
    }
    if (PlayerStorage* player = m_Player.get()) player->OnChanged.Remove(this, &ShopView::ApplyBarsData);
    m_Player.Reset();
    ViewBase::OnDisable();
}

} // namespace skyace
