/*
 * Drives the hangar's start screen: stat bars, slot buttons, navigation, the video reward, the
 * coin label and the preview's growth and shrinking. Every test starts the core and then opens the
 * screen, which reads the stored loadout and balance while it loads. After that the tests change
 * the storages, the preview or the ad service and check that the screen follows without being
 * reopened. Navigation is checked against the recording view manager, so no other screen is
 * loaded.
 */
#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/gameplay/shop/SlotShopItem.h"
#include "game/gameplay/shop/StartView.h"
#include "game/gameplay/shop/ViewAircraft.h"
#include "game/services/ISProvider.h"
#include "game/gameplay/shop/HangarTest.h"

using namespace skyace;
using namespace hangar_testing;

namespace {
class StartViewTest : public HangarTest {
protected:
    // Loading already computes the bars, so a loadout the catalogue cannot resolve throws from
    // here.
    StartView& Open() {
        LoadObjects(StartScreen());
        start = scene().FindObjectOfType<StartView>();
        return *start;
    }
    // Reads the object's own flag and not its parents', and gives false for a name that does not
    // exist.
    bool Shown(const std::string& name) { return Find(name) && Find(name)->activeSelf(); }
    StartView* start = nullptr;
};
} // namespace

TEST_F(StartViewTest, BarsSummariseTheStoredLoadout) {
    StartCore();
    Open();
    // Body/tail/wings 0.3, 0.6, 0.9 speed and 0.2, 0.2, 0.5 armour; gun 0.4 power, 0.2 reaction.
    EXPECT_FLOAT_EQ(FillOf("Speed"), 0.6f);
    EXPECT_FLOAT_EQ(FillOf("Armor"), 0.3f);
    EXPECT_FLOAT_EQ(FillOf("Power"), 0.4f);
    // With no missile the divisor is 1, so the airframe's average 0.3 and the gun's 0.2 simply add
    // up.
    EXPECT_FLOAT_EQ(FillOf("React"), 0.3f + 0.2f);
    // A missile in a slot (power 0.8, reaction 0.4) joins the gun in the divisor.
    Player().ApplyMissle(0, H("Missle_A"));
    // Two weapons now divide by 2: (0.4 + 0.8) / 2 for power and (0.3 + 0.2 + 0.4) / 2 for
    // reaction.
    EXPECT_FLOAT_EQ(FillOf("Power"), 0.6f);
    EXPECT_FLOAT_EQ(FillOf("React"), 0.45f);
}

TEST_F(StartViewTest, SlotButtonsFollowTheMountsOfTheWings) {
    StartCore();
    Open();
    EXPECT_EQ(start->viewAircraft()->SlotCount(), 2);
    EXPECT_TRUE(Shown("Slot0"));
    EXPECT_TRUE(Shown("Slot1"));
    EXPECT_FALSE(Shown("Slot2"));
    EXPECT_FALSE(Shown("Slot3"));
    // The change is made on the preview and not on the storage: Wing_B raises the mounts from two
    // to three, and the third button must appear at once.
    start->viewAircraft()->ApplyWing(H("Wing_B"));
    EXPECT_TRUE(Shown("Slot2"));
    EXPECT_FALSE(Shown("Slot3"));
    // The new wings' stats reach the bars through the same change.
    EXPECT_FLOAT_EQ(FillOf("Speed"), (0.3f + 0.6f + 1.3f) / 3.0f);
}

TEST_F(StartViewTest, AFilledSlotEmptiesOnATapAndAnEmptyOneOpensTheMissileChoice) {
    StartCore();
    Open();
    Player().ApplyMissle(1, H("Missle_A"));
    EXPECT_FALSE(Shown("Slot1Empty"));
    EXPECT_TRUE(Shown("Slot1Filled"));
    EXPECT_EQ(Named<engine::Image>("Slot1Icon")->sprite.path, "Icons/Missle_A_Slot");
    EXPECT_TRUE(Shown("Slot0Empty"));

    Named<SlotShopItem>("Slot1")->Action();
    EXPECT_EQ(Player().Data().Slots()[1], "");
    EXPECT_TRUE(Shown("Slot1Empty"));
    EXPECT_FALSE(Shown("Slot1Filled"));
    EXPECT_TRUE(views->modals.empty());

    // The same button again, now empty: this tap asks for the missile choice and passes its own
    // index, 1.
    Named<SlotShopItem>("Slot1")->Action();
    ASSERT_EQ(views->modals.size(), 1u);
    EXPECT_EQ(views->modals[0], std::make_pair(std::string("MissleSelectView"), 1));
}

TEST_F(StartViewTest, TheShopAndBattleButtonsPushTheirScreens) {
    StartCore();
    Open();
    start->Shop();
    start->StartGame();
    EXPECT_EQ(views->pushed, (std::vector<std::string>{"ShopView", "MainView"}));
}

TEST_F(StartViewTest, TheVideoButtonShowsOnlyWhileAVideoIsReady) {
    StartCore();
    Open();
    EXPECT_FALSE(Shown("GetMoney"));
    LoadAds();
    EXPECT_TRUE(Shown("GetMoney"));
    // Raising the event by hand withdraws the video without having to use it up.
    StaticInstances::GetInstance<ISProvider>()->OnRewardReady.Invoke(false);
    EXPECT_FALSE(Shown("GetMoney"));
    // A screen that is gone no longer listens.
    engine::Destroy(&start->gameObject());
    Frames(1);
    // No expectation follows; the call must simply not reach the destroyed screen.
    StaticInstances::GetInstance<ISProvider>()->OnRewardReady.Invoke(true);
}

TEST_F(StartViewTest, AWatchedVideoCreditsTheButtonsAmountAndIsReportedEvenForNothing) {
    StartCore();
    Open();
    LoadAds();
    engine().analytics().ClearEvents();
    // An amount of 0 leaves the balance at 500, yet the watched video still counts as one event.
    start->GetMoney(0);
    WatchVideo();
    EXPECT_EQ(Money().SoftMoney(), 500);
    EXPECT_EQ(EventCount("GET_MONEY_START"), 1);
    // The first video has been used, so another must load before the second request.
    LoadAds();
    start->GetMoney(100);
    WatchVideo();
    EXPECT_EQ(Money().SoftMoney(), 600);
    EXPECT_EQ(EventCount("GET_MONEY_START"), 2);
}

TEST_F(StartViewTest, AFailedVideoChangesNothing) {
    StartCore();
    Open();
    LoadAds();
    // Set only after the video has loaded, so that one is ready and it is the showing that fails.
    engine().ads().settings.showFailRate = 1.0f;
    engine().analytics().ClearEvents();
    start->GetMoney(100);
    WatchVideo();
    EXPECT_EQ(Money().SoftMoney(), 500);
    EXPECT_EQ(EventCount("GET_MONEY_START"), 0);
}

TEST_F(StartViewTest, TheCoinLabelShowsTheBalanceAtOnceAndFollowsItWhileActive) {
    StartCore();
    Open();
    auto* label = Named<engine::Text>("Coins");
    EXPECT_EQ(label->text, "500");
    // SoftDebit adds to the balance here: 500 becomes 1500, shown as "1.5K".
    Money().SoftDebit(1000);
    EXPECT_EQ(label->text, "1.5K");
    Find("CoinsInfo")->SetActive(false);
    // The balance is now 2500, but with CoinsInfo inactive nothing updates the label, which keeps
    // its last text.
    Money().SoftDebit(1000);
    EXPECT_EQ(label->text, "1.5K");
}

TEST_F(StartViewTest, ThePreviewGrowsOnOpeningAndShrinksOnDisposal) {
    StartCore();
    Open();
    engine::Transform& preview = start->viewAircraft()->transform();
    // No frame has run yet, so the preview is still at the start of its growth.
    EXPECT_FLOAT_EQ(preview.localScale().x, 0.0f);
    Frames(12);
    EXPECT_FLOAT_EQ(preview.localScale().x, StartView::PreviewScale);
    // Input stops at once, while the preview shrinks over the next frames and the screen goes only
    // after that. `preview` refers into the screen and must not be read once the last five frames
    // have passed.
    start->Dispose();
    EXPECT_FALSE(start->GetComponent<engine::CanvasGroup>()->interactable);
    Frames(12);
    EXPECT_FLOAT_EQ(preview.localScale().x, 0.0f);
    Frames(5);
    EXPECT_EQ(scene().FindObjectOfType<StartView>(), nullptr);
}

TEST_F(StartViewTest, ALoadoutPartMissingFromTheCatalogueFailsInTheLookup) {
    StartCore();
    // Written before the screen opens, since the lookup that throws happens while it loads.
    Player().Data().SetGun("Hangar/Gun_Missing");
    EXPECT_THROW(Open(), KeyNotFoundError);
}
