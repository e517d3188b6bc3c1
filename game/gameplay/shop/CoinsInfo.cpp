#include "game/gameplay/shop/CoinsInfo.h"

#include "engine/ui/RectTransform.h"
#include "game/repositories/StorageRepository.h"
#include "game/core/Utils.h"

namespace skyace {

void CoinsInfo::Initialize() {
    CoreBehaviour::Initialize();
    if (auto* money = Storage().Get<MoneyStorage>()) ChangeHandler(money->Data());
}

void CoinsInfo::ChangeHandler(MoneyStorage::StorageData& money) {
    engine::Text* field = m_CoinsField.get();
    if (!field) return;
    field->SetText(Utils::ToMoneyFormat(money.SoftMoney));
    // The label's row resizes around the new text.
    if (engine::GameObject* parent = field->gameObject().Parent())
        if (auto* rect = parent->GetComponent<engine::RectTransform>()) Utils::UpdateLayout(*rect);
}

void CoinsInfo::OnEnable() {
    CoreBehaviour::OnEnable();
    if (auto* money = Storage().Get<MoneyStorage>()) {
        money->OnChanged.Add(this, &CoinsInfo::ChangeHandler);
        m_Subscribed = engine::Ref<MoneyStorage>(money);
    }
}

void CoinsInfo::OnDisable() {
    CoreBehaviour::OnDisable();
    if (MoneyStorage* money = m_Subscribed.get()) money->OnChanged.Remove(this, &CoinsInfo::ChangeHandler);
    m_Subscribed.Reset();
}

} // namespace skyace
