/*
 * Fills one entry of the missile choice from the shop's and the player's storage, and passes a
 * choice on to the MissleSelectView above it.
 */
#include "game/gameplay/ux/MissleItem.h"

#include "engine/core/Log.h"
#include "game/gameplay/ux/MissleSelectView.h"
#include "game/repositories/PlayerStorage.h"
#include "game/repositories/ShopStorage.h"
#include "game/repositories/StorageRepository.h"

namespace skyace {

void MissleItem::Initialize() {
    CoreBehaviour::Initialize();
    ShopStorage* shop = Storage().Get<ShopStorage>();
    PlayerStorage* player = Storage().Get<PlayerStorage>();
    if (!shop || !player) {
        engine::Log::Error("MissleItem '" + m_Missle + "': the shop or the player storage is missing");
        gameObject().SetActive(false);
        return;
    }
    const auto& entry = shop->GetPart(m_Missle);
    // A shop count of 5 with 3 in the player's storage leaves 2; at zero or below the item hides
    // itself.
    m_Free = entry.CurrentCount - player->GetPartCount(m_Missle);
    if (Text* count = m_CountField.get()) count->SetText(std::to_string(m_Free));
    engine::Log::Info(entry.Name + " => " + std::to_string(entry.CurrentCount));
    gameObject().SetActive(m_Free > 0);
}

void MissleItem::Select(bool value) {
    // Switching off is ignored, so only the item being switched on reaches the view.
    if (!value) return;
    if (auto* view = GetComponentInParent<MissleSelectView>(true)) view->Select(m_Missle);
}

} // namespace skyace
