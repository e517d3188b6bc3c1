/*
 * Keeps a text label in step with the soft-money balance: Initialize paints the current amount,
 * while OnEnable and OnDisable bracket the subscription through which ChangeHandler repaints it.
 */
#include "game/gameplay/shop/CoinsInfo.h"

#include "engine/assets/AssetError.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Utils.h"
#include "game/gameplay/shop/HangarServices.h"

namespace skyace {

void CoinsInfo::Initialize() {
    CoreBehaviour::Initialize();
    if (MoneyStorage* money = hangar::Money()) ChangeHandler(money->Data());
}

void CoinsInfo::ChangeHandler(MoneyStorage::StorageData& money) {
    engine::Text* field = m_CoinsField.get();
    if (!field) return;
    field->SetText(Utils::ToMoneyFormat(money.SoftMoney));
    // The label's parent may size itself to the text (a coin badge).
    if (engine::GameObject* parent = field->gameObject().Parent())
        if (auto* rect = parent->GetComponent<engine::RectTransform>()) Utils::UpdateLayout(*rect);
}

void CoinsInfo::OnEnable() {
    CoreBehaviour::OnEnable();
    // A second enable without a disable in between must not add the handler twice.
    if (m_Subscribed) return;
    if (MoneyStorage* money = hangar::Money()) {
        money->OnChanged.Add(this, &CoinsInfo::ChangeHandler);
        m_Subscribed = engine::Ref<MoneyStorage>(money);
    }
}

void CoinsInfo::OnDisable() {
    CoreBehaviour::OnDisable();
    // Unsubscribes from the storage remembered when enabling, not from the one registered now, so
    // the removal matches the earlier Add even if the registration has changed.
    if (MoneyStorage* money = m_Subscribed.get()) money->OnChanged.Remove(this, &CoinsInfo::ChangeHandler);
    m_Subscribed.Reset();
}

void CoinsInfo::OnValidate() {
    if (!m_CoinsField.IsSet()) throw engine::AssetError("CoinsInfo on '" + gameObject().name + "': m_CoinsField is not set");
}

} // namespace skyace
