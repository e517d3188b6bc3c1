#include "game/gameplay/ux/ResultView.h"

#include <string>

#include "engine/Engine.h"
#include "engine/assets/AssetError.h"
#include "engine/ui/UiTweens.h"
#include "game/core/Utils.h"
#include "game/gameplay/space/LevelSpace.h"
#include "game/gameplay/ux/MainView.h"
#include "game/repositories/GameBalance.h"
#include "game/repositories/MoneyStorage.h"
#include "game/repositories/StorageRepository.h"
#include "game/core/StaticInstances.h"
#include "game/services/ISProvider.h"
#include "game/ui/components/IViewManager.h"

namespace skyace {

namespace {
ISProvider* Ads() { return StaticInstances::HasInstance<ISProvider>() ? StaticInstances::GetInstance<ISProvider>() : nullptr; }
} // namespace

void ResultView::OnValidate() {
    if (m_Actions.size() != 3)
        throw engine::AssetError(std::string(TypeName()) + " on '" + gameObject().name +
                                 "': m_Actions needs three collect controls (plain, doubled, plain later), has " +
                                 std::to_string(m_Actions.size()));
}

int ResultView::ApplyData(int kills) {
    const GameBalance& balance = GameBalance::Instance();
    const auto& thresholds = balance.Stars();
    for (size_t i = 0; i < m_Stars.size(); ++i) {
        // A star the balance has no threshold for is never earned.
        const bool earned = i < thresholds.size() && kills >= thresholds[i];
        if (GameObject* star = m_Stars[i].get()) star->SetActive(earned);
        if (Text* goal = i < m_StarGoals.size() ? m_StarGoals[i].get() : nullptr) {
            goal->gameObject().SetActive(!earned && i < thresholds.size());
            if (i < thresholds.size()) goal->SetText(std::to_string(thresholds[i]) + " KILLS");
        }
    }
    reward = balance.GetLevelReward(kills).coins;
    if (Text* frags = m_FragsInfo.get()) frags->SetText(std::to_string(kills));
    if (Text* coins = m_CoinsInfo.get()) coins->SetText(Utils::ToMoneyFormat(reward));
    return Modal<int>::ApplyData(kills);
}

// Replaces the base activation: the modal stays out of the entity registry and is initialised only by
// the view manager, once it has the kills.
void ResultView::OnEnable() {
    animator = Ref<engine::AnimationController>(GetComponent<engine::AnimationController>());
    engine::Engine::Current().scheduler().Start(EnterRoutine(), this);
}

engine::Routine ResultView::EnterRoutine() {
    co_await engine::NextFrame{};
    if (auto* a = animator.get()) a->Play("Show");
    ISProvider* ads = Ads();
    if (ads && ads->IsRewardReady()) {
        if (GameObject* plain = Action(0)) plain->SetActive(false);
        if (GameObject* doubled = Action(1)) doubled->SetActive(true);
        co_await engine::WaitSeconds{DelayedActionTime, engine::TimeBase::Real};
        if (GameObject* later = Action(2)) {
            later->transform().SetLocalScale(Vector3(0));
            engine::tween::Scale(later->transform(), 1, DelayedActionGrow);
        }
    } else {
        if (GameObject* plain = Action(0)) plain->SetActive(true);
        if (GameObject* doubled = Action(1)) doubled->SetActive(false);
        if (GameObject* later = Action(2)) later->SetActive(false);
    }
}

void ResultView::Get() {
    if (m_Collected) return;
    if (ISProvider* ads = Ads()) ads->ShowInterstitial();
    Collect(reward);
}

void ResultView::GetX2() {
    if (m_Collected) return;
    ISProvider* ads = Ads();
    if (!ads) return;
    Ref<ResultView> self(this);
    ads->ShowReward([self] {
        if (ResultView* modal = self.get()) modal->Collect(modal->reward * 2);
    });
}

void ResultView::Collect(int coins) {
    // A second tap while the modal closes must not pay again or pop the hangar.
    if (m_Collected) return;
    m_Collected = true;
    if (AdvancesLevel())
        if (LevelSpace* space = Entities().Get<LevelSpace>()) space->NextLevel();
    if (MoneyStorage* money = Storage().Get<MoneyStorage>()) money->SoftDebit(coins);
    Pop();
}

void ResultView::Pop() {
    if (isPoped) return;
    // The first pop closes this modal, the second leaves the flight view (destroying the level). A
    // result opened over another screen (a level played without the flight view) leaves that screen be.
    bool overFlight = Entities().Get<MainView>() != nullptr;
    ModalBase::Pop();
    if (!overFlight) return;
    if (IViewManager* manager = Manager()) manager->Pop();
}

void ResultView::Dispose() { engine::Engine::Current().scheduler().Start(ExitRoutine(), this); }

engine::Routine ResultView::ExitRoutine() {
    StartClosing(animator.get());
    co_await engine::WaitSeconds{HideDuration, engine::TimeBase::Real};
    // Then the closing of every modal: its own "Hide" wait and the fade-out. "Hide" is not started a
    // second time, which would throw the panel back on screen for a moment.
    co_await engine::WaitSeconds{HideDuration, engine::TimeBase::Real};
    ViewBase::Dispose();
}

} // namespace skyace
