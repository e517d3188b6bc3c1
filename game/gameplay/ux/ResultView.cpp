#include "game/gameplay/ux/ResultView.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/assets/AssetError.h"
#include "engine/ui/UiTweens.h"
#include "game/repositories/StorageRepository.h"
#include "game/core/CoreEngine.h"
#include "game/core/StaticInstances.h"
#include "game/core/Utils.h"
#include "game/gameplay/space/LevelSpace.h"
#include "game/repositories/GameBalance.h"
#include "game/repositories/MoneyStorage.h"
#include "game/services/ISProvider.h"
#include "game/ui/components/IViewManager.h"

namespace skyace {

namespace {
ISProvider* Ads() { return StaticInstances::HasInstance<ISProvider>() ? StaticInstances::GetInstance<ISProvider>() : nullptr; }
} // namespace

void ResultView::NextLevel() {
    if (auto* space = Entities().Get<LevelSpace>()) space->NextLevel();
}

void ResultView::OnValidate() {
    if (m_Actions.size() != 3)
        throw engine::AssetError(std::string(TypeName()) + " on '" + gameObject().name +
                                 "': m_Actions needs the plain, the doubled and the delayed plain collect");
}

int ResultView::ApplyData(int kills) {
    const GameBalance& balance = GameBalance::Instance();
    float m = 1;
    for (size_t i = 0; i < m_Stars.size(); ++i) {
        engine::GameObject* star = m_Stars[i].get();
        bool earned = i < balance.Stars().size() && kills >= balance.Stars()[i];
        if (star) star->SetActive(earned);
        if (earned) m = balance.Multiples()[i];
    }
    const float k = balance.KillReward();
    reward = static_cast<int>(std::ceil(k + m * k * static_cast<float>(kills)));
    if (engine::Text* f = m_FragsInfo.get()) f->SetText(std::to_string(kills));
    if (engine::Text* c = m_CoinsInfo.get()) c->SetText(Utils::ToMoneyFormat(reward));
    return Modal<int>::ApplyData(kills);
}

void ResultView::OnEnable() {
    // Not registered: the manager initialises the modal after its data is set.
    animator = engine::Ref<engine::AnimationController>(GetComponent<engine::AnimationController>());
    engine::Engine::Current().scheduler().Start(Entrance(), this);
}

engine::Routine ResultView::Entrance() {
    co_await engine::WaitSeconds{0};
    if (auto* a = animator.get()) a->Play("Show");
    auto action = [this](size_t i) { return i < m_Actions.size() ? m_Actions[i].get() : nullptr; };
    ISProvider* ads = Ads();
    if (ads && ads->IsRewardReady()) {
        if (auto* a = action(0)) a->SetActive(false);
        if (auto* a = action(1)) a->SetActive(true);
        co_await engine::WaitSeconds{DelayedActionWait};
        if (auto* a = action(2)) {
            a->transform().SetLocalScale(engine::Vector3(0));
            engine::tween::Scale(a->transform(), 1, DelayedActionGrow);
        }
    } else {
        if (auto* a = action(0)) a->SetActive(true);
        if (auto* a = action(1)) a->SetActive(false);
        if (auto* a = action(2)) a->SetActive(false);
    }
}

void ResultView::Collect(int coins) {
    if (AdvancesLevel()) NextLevel();
    if (auto* money = Storage().Get<MoneyStorage>()) money->SoftDebit(coins);
    Pop();
}

void ResultView::Get() {
    if (ISProvider* ads = Ads()) ads->ShowInterstitial();
    Collect(reward);
}

void ResultView::GetX2() {
    ISProvider* ads = Ads();
    if (!ads) return;
    engine::Ref<ResultView> self(this);
    ads->ShowReward([self] {
        if (ResultView* v = self.get()) v->Collect(v->reward * 2);
    });
}

void ResultView::Pop() {
    ModalBase::Pop();
    // The second pop leaves the in-flight view for the hangar.
    if (IViewManager* manager = Manager()) manager->Pop();
}

void ResultView::Dispose() { engine::Engine::Current().scheduler().Start(Exit(), this); }

engine::Routine ResultView::Exit() {
    if (auto* a = animator.get()) a->Play("Hide");
    co_await engine::WaitSeconds{HideDuration};
    ModalBase::Dispose();
}

} // namespace skyace
