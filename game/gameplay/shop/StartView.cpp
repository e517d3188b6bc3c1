#include "game/gameplay/shop/StartView.h"

#include "engine/ui/UiTweens.h"
#include "game/gameplay/shop/AircraftStats.h"
#include "game/gameplay/shop/HangarServices.h"
#include "game/gameplay/shop/ViewAircraft.h"
#include "game/services/GAProvider.h"
#include "game/services/ISProvider.h"
#include "game/ui/components/IViewManager.h"

namespace skyace {

void StartView::Initialize() {
    ViewBase::Initialize();
    m_ViewAircraft = engine::Ref<ViewAircraft>(GetComponentInChildren<ViewAircraft>(true));
    ViewAircraft* preview = m_ViewAircraft.get();
    if (preview) {
        preview->transform().SetLocalScale(engine::Vector3(0));
        engine::tween::Scale(preview->transform(), PreviewScale, PreviewScaleDuration);
        preview->Initialize();
        // Ends with the preview, which is destroyed with this screen.
        preview->OnChange.Add(this, &StartView::ChangeAircraftHandler);
    }
    ApplyMissleSlots();
    ApplyBarsData();
    ListenToAds();
}

void StartView::ApplyBarsData() {
    AircraftStats::Of(hangar::Player().Data(), hangar::Catalogue())
        .ApplyTo(tabSettings.Speed.get(), tabSettings.Power.get(), tabSettings.React.get(), tabSettings.Armor.get());
}

void StartView::ApplyMissleSlots() {
    ViewAircraft* preview = m_ViewAircraft.get();
    const int mounts = preview ? preview->SlotCount() : 0;
    for (size_t i = 0; i < tabSettings.missleSlots.size(); ++i)
        if (SlotShopItem* slot = tabSettings.missleSlots[i].get())
            slot->gameObject().SetActive(static_cast<int>(i) < mounts);
}

void StartView::ChangeAircraftHandler() {
    ApplyMissleSlots();
    ApplyBarsData();
}

void StartView::ListenToAds() {
    ISProvider* ads = hangar::Ads();
    OnRewardReady(ads && ads->IsRewardReady());
    if (!ads) return;
    // Once only, however often this runs.
    ads->OnRewardReady.RemoveListener(this, &StartView::OnRewardReady);
    ads->OnRewardReady.AddListener(this, &StartView::OnRewardReady);
    m_ListensToAds = true;
}

void StartView::Start() {
    ViewBase::Start();
    // The ad provider starts its events afresh before its first frame, dropping the listeners added
    // before that: a screen shown during the start-up (the first hangar) listens again now.
    if (m_ListensToAds) ListenToAds();
}

void StartView::OnRewardReady(bool value) {
    if (engine::GameObject* button = m_GetMoney.get()) button->SetActive(value);
}

void StartView::GetMoney(int value) {
    ISProvider* ads = hangar::Ads();
    if (!ads) return;
    // The screen may be gone when the video ends: the reward needs nothing of it.
    ads->ShowReward([value] {
        if (MoneyStorage* money = hangar::Money()) money->SoftDebit(value);
        if (GAProvider* ga = hangar::Analytics()) ga->View("GET_MONEY_START");
    });
}

void StartView::Shop() {
    if (IViewManager* manager = Manager()) manager->Push("ShopView");
}

void StartView::StartGame() {
    if (IViewManager* manager = Manager()) manager->Push("MainView");
}

void StartView::Dispose() {
    if (ViewAircraft* preview = m_ViewAircraft.get()) {
        engine::Engine::Current().tweens().KillAll(&preview->transform());
        engine::tween::Scale(preview->transform(), 0, PreviewScaleDuration);
    }
    ViewBase::Dispose();
}

void StartView::OnDisable() {
    ViewBase::OnDisable();
    if (m_ListensToAds) {
        if (ISProvider* ads = hangar::Ads()) ads->OnRewardReady.RemoveListener(this, &StartView::OnRewardReady);
        m_ListensToAds = false;
    }
}

} // namespace skyace
