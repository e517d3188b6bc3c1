/*
 * Opens the missile chooser as a modal over the hangar and checks what it lists and what a choice
 * does to the loadout and the open views. SetUp fills slots 0 and 1 and leaves slot 2 empty, and
 * both tests open the chooser for that slot.
 */
#include <gtest/gtest.h>

#include "engine/ui/Toggle.h"
#include "game/gameplay/shop/StartView.h"
#include "game/gameplay/ux/MissleItem.h"
#include "game/gameplay/ux/MissleSelectView.h"
#include "UxTest.h"

using namespace ux_testing;

namespace {

class MissleSelectViewTest : public UxTest {
protected:
    void SetUp() override {
        UxTest::SetUp();
        StartGame();
        // Three mounts; two Missle_1 owned, one of them in slot 0; one Missle_2, in slot 1.
        Loadout().ApplyWings("Wing_1");
        Shop().GetPart("Missle_1").CurrentCount = 2;
        Shop().GetPart("Missle_2").CurrentCount = 1;
        Loadout().ApplyMissle(0, "Missle_1");
        Loadout().ApplyMissle(1, "Missle_2");
    }
    MissleSelectView* Open(int slot) {
        vm().Modal("MissleSelectView", slot);
        return vm().GetModal<MissleSelectView>();
    }
    // Passing true takes in inactive children too, so an item hidden for want of free missiles is
    // still found. Null means the view has no item for that missile.
    MissleItem* Item(MissleSelectView& view, const std::string& missle) {
        for (auto* item : view.GetComponentsInChildren<MissleItem>(true))
            if (item->Missle() == missle) return item;
        return nullptr;
    }
};

} // namespace

TEST_F(MissleSelectViewTest, OnlyMissilesLeftToMountAreListedWithTheirFreeCount) {
    MissleSelectView* view = Open(2);
    ASSERT_NE(view, nullptr);
    MissleItem* twice = Item(*view, "Missle_1");
    MissleItem* once = Item(*view, "Missle_2");
    ASSERT_NE(twice, nullptr);
    ASSERT_NE(once, nullptr);
    EXPECT_TRUE(twice->gameObject().activeSelf());
    // Two owned less the one in slot 0 leaves 1 free. Missle_2 has 1 - 1 = 0, so its item exists
    // but is hidden.
    EXPECT_EQ(twice->m_CountField->text, "1");
    EXPECT_FALSE(once->gameObject().activeSelf());
    EXPECT_EQ(once->FreeCount(), 0);
}

TEST_F(MissleSelectViewTest, ChoosingMountsTheMissileInTheSlotAndRestoresTheHangar) {
    StartView* hangar = Live<StartView>("StartView");
    MissleSelectView* view = Open(2);
    MissleItem* item = Item(*view, "Missle_1");
    auto* toggle = item->GetComponent<engine::Toggle>();
    ASSERT_NE(toggle, nullptr);

    item->Select(false); // switching off chooses nothing
    EXPECT_EQ(Loadout().Data().Slots()[2], "");
    EXPECT_EQ(vm().OpenModalCount(), 1u);

    // Goes through the toggle and not through Select, so the link from toggle to item is tested as
    // well.
    toggle->SetIsOn(true);
    EXPECT_EQ(Loadout().Data().Slots()[2], "Missle_1");
    EXPECT_EQ(vm().OpenModalCount(), 0u);
    EXPECT_EQ(Live<StartView>("StartView"), hangar); // restored, not rebuilt
    EXPECT_EQ(vm().ViewsStack(), Strings{"StartView"});

    // A second choice while it closes is stored for the same slot, and pops nothing more.
    Shop().GetPart("Missle_0").CurrentCount = 1;
    // The view is off the modal count but not yet destroyed, so it can still be called.
    view->Select("Missle_0");
    EXPECT_EQ(Loadout().Data().Slots()[2], "Missle_0");
    EXPECT_EQ(vm().ViewsStack(), Strings{"StartView"});
    EXPECT_EQ(Live<StartView>("StartView"), hangar);

    // Watches the closing view, which must be destroyed within the wait that follows.
    engine::Ref<MissleSelectView> gone(view);
    Seconds(1.3f);
    EXPECT_FALSE(gone);
}
