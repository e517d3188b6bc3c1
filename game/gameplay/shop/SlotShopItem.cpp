#include "game/gameplay/shop/SlotShopItem.h"

#include "engine/assets/AssetError.h"
#include "game/repositories/StorageRepository.h"
#include "game/core/StaticInstances.h"
#include "game/repositories/PartsStorage.h"
#include "game/ui/components/IViewManager.h"

namespace skyace {

void SlotShopItem::OnValidate() {
    if (m_States.size() != 2)
        throw engine::AssetError("SlotShopItem on '" + gameObject().name + "': m_States needs the empty and the filled look");
}

void SlotShopItem::Initialize() {
    CoreBehaviour::Initialize();
    Refresh();
}

void SlotShopItem::ChangeHandler(PlayerStorage::StorageData&) { Refresh(); }

void SlotShopItem::Refresh() {
    auto* player = Storage().Get<PlayerStorage>();
    if (!player || m_States.size() < 2) return;
    const auto& slots = player->Data().Slots();
    // A button beyond the wings' mounts is hidden by the hangar; it has nothing to show.
    if (m_SlotIndex < 0 || m_SlotIndex >= static_cast<int>(slots.size())) return;
    const std::string& missle = slots[m_SlotIndex];
    bool empty = missle.empty();
    if (auto* e = m_States[0].get()) e->SetActive(empty);
    if (auto* f = m_States[1].get()) f->SetActive(!empty);
    if (!empty)
        if (engine::Image* icon = m_Icon.get())
            icon->sprite = StaticInstances::GetInstance<PartsStorage>()->Get(missle).IconAlternative;
}

void SlotShopItem::Action() {
    auto* player = Storage().Get<PlayerStorage>();
    if (!player) return;
    if (!player->Data().Slots().at(m_SlotIndex).empty()) player->ApplyMissle(m_SlotIndex);
    else if (IViewManager* manager = Manager()) manager->Modal("MissleSelectView", m_SlotIndex);
}

void SlotShopItem::OnEnable() {
    CoreBehaviour::OnEnable();
    if (auto* player = Storage().Get<PlayerStorage>()) {
        player->OnChanged.Add(this, &SlotShopItem::ChangeHandler);
        m_Subscribed = engine::Ref<PlayerStorage>(player);
    }
}

void SlotShopItem::OnDisable() {
    CoreBehaviour::OnDisable();
    if (PlayerStorage* player = m_Subscribed.get()) player->OnChanged.Remove(this, &SlotShopItem::ChangeHandler);
    m_Subscribed.Reset();
}

} // namespace skyace
