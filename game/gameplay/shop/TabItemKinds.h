#pragma once
#include "game/gameplay/shop/TabItem.h"

namespace skyace {

// The shop's item kinds: what each card shows besides its icon, and what selecting it fits on the
// shop's aircraft preview (which writes the loadout).

// Bodies, wings and tails: speed and armour bars.
class TabBodyItem : public TabItem {
    SKY_TYPE(TabBodyItem, TabItem)
public:
    void ApplyPartData(ShopStorage::PartData& entry) override;
    void Select() override;
};

class TabWingItem : public TabItem {
    SKY_TYPE(TabWingItem, TabItem)
public:
    void ApplyPartData(ShopStorage::PartData& entry) override;
    void Select() override;
};

class TabTailItem : public TabItem {
    SKY_TYPE(TabTailItem, TabItem)
public:
    void ApplyPartData(ShopStorage::PartData& entry) override;
    void Select() override;
};

// Guns: reaction and power bars.
class TabGunItem : public TabItem {
    SKY_TYPE(TabGunItem, TabItem)
public:
    void ApplyPartData(ShopStorage::PartData& entry) override;
    void Select() override;
};

// Colour schemes: the two colours as swatches, no bars.
class TabColorItem : public TabItem {
    SKY_TYPE(TabColorItem, TabItem)
public:
    void ApplyPartData(ShopStorage::PartData& entry) override;
    void Select() override;

    void Reflect(engine::Reflector& r) override {
        TabItem::Reflect(r);
        r.Field("Color1", Color1);
        r.Field("Color2", Color2);
    }

    engine::Ref<engine::Image> Color1;
    engine::Ref<engine::Image> Color2;
};

// Missiles: reaction and power bars and the owned count. Selecting does nothing here: missiles go
// into slots from the hangar's missile selection.
class TabMissleItem : public TabItem {
    SKY_TYPE(TabMissleItem, TabItem)
public:
    void ApplyPartData(ShopStorage::PartData& entry) override;
    void ApplyCount(int value);

    void Reflect(engine::Reflector& r) override {
        TabItem::Reflect(r);
        r.Field("m_Count", m_Count);
        r.Field("countRoot", countRoot);
        r.Field("countField", countField);
    }

    engine::Ref<engine::Text> m_Count; // its parent is the owned-count badge
    engine::Ref<engine::GameObject> countRoot;
    engine::Ref<engine::Text> countField;
};

} // namespace skyace
