/*
 * Keeps one missile-slot button in step with the stored loadout. Initialize paints it once, and
 * between OnEnable and OnDisable each change of the player storage repaints it through
 * ChangeHandler. Missle is the single point of access to the slot, so painting, IsFilled and
 * Action all throw when the configured index lies beyond the loadout.
 */
#include "game/gameplay/shop/SlotShopItem.h"

#include <stdexcept>
#include <string>

#include "engine/assets/AssetError.h"
#include "game/gameplay/shop/HangarServices.h"
#include "game/ui/components/IViewManager.h"

namespace skyace {
namespace {
void SetActive(const engine::Ref<engine::GameObject>& object, bool value) {
    if (engine::GameObject* g = object.get()) g->SetActive(value);
}
} // namespace

void SlotShopItem::Initialize() {
    CoreBehaviour::Initialize();
    ChangeHandler(hangar::Player().Data());
}

const std::string& SlotShopItem::Missle() const {
    const std::vector<std::string>& slots = hangar::Player().Data().Slots();
    // Index 2 in a loadout of 2 slots throws, as the valid ones are 0 and 1.
    if (m_SlotIndex < 0 || static_cast<size_t>(m_SlotIndex) >= slots.size())
        throw std::out_of_range("missile slot " + std::to_string(m_SlotIndex) + " is beyond the loadout's " +
                                std::to_string(slots.size()) + " slots");
    return slots[static_cast<size_t>(m_SlotIndex)];
}

bool SlotShopItem::IsFilled() const { return !Missle().empty(); }

void SlotShopItem::ChangeHandler(PlayerStorage::StorageData&) {
    const std::string& missle = Missle();
    if (missle.empty()) {
        // Both looks are indexed without a size check; OnValidate guarantees that there are
        // exactly two.
        SetActive(m_States[0], true);
        SetActive(m_States[1], false);
        return;
    }
    SetActive(m_States[0], false);
    SetActive(m_States[1], true);
    if (engine::Image* icon = m_Icon.get()) icon->sprite = hangar::Catalogue().Get(missle).IconAlternative;
}

void SlotShopItem::Action() {
    if (IsFilled()) {
        // Just the index is passed, with no missile name, which empties the slot.
        hangar::Player().ApplyMissle(m_SlotIndex);
        return;
    }
    // The slot index travels with the modal, so the selection knows which slot it is for.
    if (IViewManager* manager = Manager()) manager->Modal(SelectView, m_SlotIndex);
}

void SlotShopItem::OnEnable() {
    CoreBehaviour::OnEnable();
    // A set reference means the handler is already attached; a second one would repaint twice per
    // change.
    if (m_Subscribed) return;
    PlayerStorage& player = hangar::Player();
    player.OnChanged.Add(this, &SlotShopItem::ChangeHandler);
    m_Subscribed = engine::Ref<PlayerStorage>(&player);
}

void SlotShopItem::OnDisable() {
    CoreBehaviour::OnDisable();
    if (PlayerStorage* player = m_Subscribed.get()) player->OnChanged.Remove(this, &SlotShopItem::ChangeHandler);
    m_Subscribed.Reset();
}

void SlotShopItem::OnValidate() {
    const std::string where = "SlotShopItem on '" + gameObject().name + "'";
    if (m_SlotIndex < 0) throw engine::AssetError(where + ": m_SlotIndex is negative");
    if (m_States.size() != 2) throw engine::AssetError(where + ": m_States needs the empty and the filled look");
}

} // namespace skyace
