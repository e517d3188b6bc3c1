#include "game/gameplay/ux/MissleItem.h"

#include "engine/core/Log.h"
#include "game/repositories/StorageRepository.h"
#include "game/gameplay/ux/MissleSelectView.h"
#include "game/repositories/PlayerStorage.h"
#include "game/repositories/ShopStorage.h"

namespace skyace {

void MissleItem::Initialize() {
    CoreBehaviour::Initialize();
    auto* shop = Storage().Get<ShopStorage>();
    auto* player = Storage().Get<PlayerStorage>();
    if (!shop || !player) return;
    const auto& entry = shop->GetPart(m_Missle);
    int free = entry.CurrentCount - player->GetPartCount(m_Missle);
    if (engine::Text* field = m_CountField.get()) field->SetText(std::to_string(free));
    gameObject().SetActive(free > 0);
    engine::Log::Info(entry.Name + " => " + std::to_string(entry.CurrentCount));
}

void MissleItem::Select(bool value) {
    if (!value) return;
    if (auto* view = GetComponentInParent<MissleSelectView>(true)) view->Select(m_Missle);
}

} // namespace skyace
