/*
 * Fills the cards of the hangar shop and fits the chosen part on the aircraft preview. Each
 * ApplyPartData looks up the part's figures in the catalogue by the entry's name, sets the bars or
 * colour swatches its kind shows, and then hands the entry to the TabItem base. Select passes the
 * part's name to the matching fit of the preview, and does nothing while there is no preview or no
 * part data.
 */
#include "game/gameplay/shop/TabItemKinds.h"

#include <string>

#include "game/gameplay/shop/HangarServices.h"
#include "game/gameplay/shop/ShopView.h"
#include "game/gameplay/shop/ViewAircraft.h"

namespace skyace {
namespace {
// The entry carries the owned count, while the stats and colours come from the catalogue record of
// the same name.
const PartsStorage::PartData& InfoOf(const ShopStorage::PartData& entry) { return hangar::Catalogue().Get(entry.Name); }
} // namespace

void TabBodyItem::ApplyPartData(ShopStorage::PartData& entry) {
    const auto& info = InfoOf(entry);
    ApplyBars(info.Speed, info.Armor);
    TabItem::ApplyPartData(entry);
}
void TabBodyItem::Select() {
    if (ViewAircraft* p = Preview(); p && PartData()) p->ApplyBody(PartData()->Name);
}

void TabWingItem::ApplyPartData(ShopStorage::PartData& entry) {
    const auto& info = InfoOf(entry);
    ApplyBars(info.Speed, info.Armor);
    TabItem::ApplyPartData(entry);
}
void TabWingItem::Select() {
    if (ViewAircraft* p = Preview(); p && PartData()) p->ApplyWing(PartData()->Name);
}

void TabTailItem::ApplyPartData(ShopStorage::PartData& entry) {
    const auto& info = InfoOf(entry);
    ApplyBars(info.Speed, info.Armor);
    TabItem::ApplyPartData(entry);
}
void TabTailItem::Select() {
    if (ViewAircraft* p = Preview(); p && PartData()) p->ApplyTail(PartData()->Name);
}

void TabGunItem::ApplyPartData(ShopStorage::PartData& entry) {
    const auto& info = InfoOf(entry);
    ApplyBars(info.React, info.Power);
    TabItem::ApplyPartData(entry);
}
void TabGunItem::Select() {
    if (ViewAircraft* p = Preview(); p && PartData()) p->ApplyGun(PartData()->Name);
}

void TabColorItem::ApplyPartData(ShopStorage::PartData& entry) {
    const auto& info = InfoOf(entry);
    if (engine::Image* swatch = Color1.get()) swatch->color = info.Color1;
    if (engine::Image* swatch = Color2.get()) swatch->color = info.Color2;
    TabItem::ApplyPartData(entry);
}
void TabColorItem::Select() {
    if (ViewAircraft* p = Preview(); p && PartData()) p->ApplyColor(PartData()->Name);
}

void TabMissleItem::ApplyPartData(ShopStorage::PartData& entry) {
    const auto& info = InfoOf(entry);
    ApplyBars(info.React, info.Power);
    if (engine::Text* count = m_Count.get()) {
        count->SetText(std::to_string(entry.CurrentCount));
        // A count of 0 is still written to the text, but the badge around it is hidden.
        if (engine::GameObject* badge = count->gameObject().Parent()) badge->SetActive(entry.CurrentCount > 0);
    }
    TabItem::ApplyPartData(entry);
}

// Works on its own pair of fields, apart from m_Count: 3 shows countRoot with the text "3", while
// 0 or a negative value hides it.
void TabMissleItem::ApplyCount(int value) {
    if (engine::GameObject* root = countRoot.get()) root->SetActive(value > 0);
    if (engine::Text* field = countField.get()) field->SetText(std::to_string(value));
}

} // namespace skyace
