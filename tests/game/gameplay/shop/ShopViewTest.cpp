/*
 * Drives the shop screen through its tabs, cards, purchases, video reward and disposal, against
 * the small hangar catalogue. Each test starts the core, opens the shop with chosen tabs, then
 * acts through toggles, card taps or the storages and reads the cards, bars and indicators. Cards
 * belong to the tab that was built last and are replaced on a switch, so a TabItem pointer must be
 * looked up again afterwards. A card recomputes its state when the loadout or inventory changes,
 * but not when only the balance does, and several tests depend on that.
 */
#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/gameplay/shop/ShopView.h"
#include "game/gameplay/shop/TabItemKinds.h"
#include "game/gameplay/shop/ViewAircraft.h"
#include "game/gameplay/shop/HangarTest.h"

using namespace skyace;
using namespace hangar_testing;
using State = TabItem::State;

namespace {
class ShopViewTest : public HangarTest {
protected:
    using Tabs = std::vector<std::pair<std::string, std::string>>;
    // StartCore must have run. The default tabs are 0 for bodies, 1 for wings and 2 for missiles,
    // and the tab numbers in the tests rely on that order.
    ShopView& Open(const Tabs& tabs = {{"Body", "TabBodyItem_H"}, {"Wing", "TabWingItem_H"}, {"Missle", "TabMissleItem_H"}},
                   bool grouped = true) {
        LoadObjects(ShopScreen(tabs, grouped));
        shop = scene().FindObjectOfType<ShopView>();
        return *shop;
    }
    // The live items under a page's content, in order.
    std::vector<TabItem*> ItemsOn(int tab) {
        // A destroyed object stays under its parent until the frame is over. Skipping those
        // scheduled for destruction keeps old cards out of the list right after a tab switch.
        std::vector<TabItem*> out;
        engine::Transform& content = Find("Content" + std::to_string(tab))->transform();
        for (size_t i = 0; i < content.childCount(); ++i) {
            engine::GameObject& g = content.GetChild(i).gameObject();
            if (!g.IsDestroyScheduled())
                if (auto* item = g.GetComponent<TabItem>()) out.push_back(item);
        }
        return out;
    }
    // Takes the bare part name and adds the catalogue prefix. Gives null when the tab has no such
    // card.
    TabItem* Item(int tab, const std::string& part) {
        for (TabItem* i : ItemsOn(tab))
            if (i->PartData()->Name == H(part)) return i;
        return nullptr;
    }
    // The look of a card that is shown, "" when none is.
    static std::string Look(TabItem* item) {
        // Joins the names of all active looks, so two shown at once, such as "coinsselect", fail a
        // comparison with a single name.
        std::string shown;
        for (const char* n : {"coins", "video", "disabled", "select", "selected"}) {
            engine::Transform& t = item->transform();
            for (size_t i = 0; i < t.childCount(); ++i)
                if (t.GetChild(i).gameObject().name == n && t.GetChild(i).gameObject().activeSelf()) shown += n;
        }
        return shown;
    }
    // Inactive children are searched too, so the price on a hidden look can be read.
    static std::string Label(TabItem* item, const char* look) {
        for (auto* t : item->GetComponentsInChildren<engine::Text>(true))
            if (t->gameObject().Parent()->name == look) return t->text;
        return "<none>";
    }
    // Uses the setter that notifies, so ChangeTab has run and the new cards exist when this
    // returns.
    void SwitchTo(int tab) { Named<engine::Toggle>("Toggle" + std::to_string(tab))->SetIsOn(true); }

    ShopView* shop = nullptr;
};
} // namespace

TEST_F(ShopViewTest, OpeningListsTheFirstTabAndReportsTheShopOnce) {
    StartCore();
    // Drops what starting the core recorded, so the count below covers the opening alone.
    engine().analytics().ClearEvents();
    Open();
    auto items = ItemsOn(0);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->PartData()->Name, H("Body_A"));
    EXPECT_EQ(items[1]->PartData()->Name, H("Body_B"));
    EXPECT_EQ(items[0]->Shop(), shop);
    EXPECT_TRUE(Find("Page0")->activeSelf());
    EXPECT_FALSE(Find("Page1")->activeSelf());
    EXPECT_FALSE(Find("Page2")->activeSelf());
    EXPECT_EQ(EventCount("SHOP"), 1);
    // The bars and the mount indicators show the stored loadout.
    EXPECT_FLOAT_EQ(FillOf("Speed"), 0.6f);
    EXPECT_TRUE(Find("Indicator1")->activeSelf());
    EXPECT_FALSE(Find("Indicator2")->activeSelf());
}

TEST_F(ShopViewTest, SwitchingTabsRebuildsTheItemsOfThePageSwitchedOn) {
    StartCore();
    Open();
    // A handle, not the address: a new item may well take the memory of the one destroyed.
    engine::Ref<TabItem> first(ItemsOn(0)[0]);
    SwitchTo(2);
    Frames(1);
    EXPECT_TRUE(ItemsOn(0).empty());
    EXPECT_EQ(ItemsOn(2).size(), 2u);
    EXPECT_FALSE(Find("Page0")->activeSelf());
    EXPECT_TRUE(Find("Page2")->activeSelf());
    SwitchTo(0);
    Frames(1);
    ASSERT_EQ(ItemsOn(0).size(), 2u);
    EXPECT_FALSE(first);
    // The list holds the current tab's two cards and does not grow over the three builds.
    EXPECT_EQ(shop->Items().size(), 2u);
}

TEST_F(ShopViewTest, TwoTogglesOnShowBothPagesButOnlyTheLaterKeepsItsItems) {
    StartCore();
    Open({{"Body", "TabBodyItem_H"}, {"Wing", "TabWingItem_H"}}, false);
    Named<engine::Toggle>("Toggle1")->SetIsOnWithoutNotify(true); // no toggle group keeps them apart
    // The second toggle was set silently, so this one call meets both toggles on. Both pages are
    // activated, but building page 1 clears the cards of page 0.
    shop->ChangeTab(true);
    EXPECT_TRUE(Find("Page0")->activeSelf());
    EXPECT_TRUE(Find("Page1")->activeSelf());
    Frames(1);
    EXPECT_TRUE(ItemsOn(0).empty());
    EXPECT_EQ(ItemsOn(1).size(), 2u);
}

TEST_F(ShopViewTest, ACategoryWithNoEntriesGivesAnEmptyPage) {
    StartCore();
    // The template is a working one, so the unknown category alone accounts for the empty page.
    Open({{"Rocket", "TabBodyItem_H"}});
    EXPECT_TRUE(ItemsOn(0).empty());
}

TEST_F(ShopViewTest, APartShowsItsPriceDisabledUntilItIsAffordable) {
    // The price is 500: one coin short disables the card, and the exact amount is enough.
    const std::pair<int, State> cases[] = {{499, State::Disabled}, {500, State::Coins}};
    for (auto [balance, state] : cases) {
        SCOPED_TRACE(balance);
        StartCore();
        Money().SetSoftMoney(balance);
        Open();
        TabItem* item = Item(0, "Body_B");
        EXPECT_EQ(item->CurrentState(), state);
        EXPECT_EQ(Look(item), state == State::Coins ? "coins" : "disabled");
        EXPECT_EQ(Label(item, "coins"), "500");
        EXPECT_EQ(Label(item, "disabled"), "500");
        EXPECT_EQ(Item(0, "Body_A")->CurrentState(), State::Selected);
        // The old shop must be gone before the next round, or the lookup in Open could return it
        // in place of the new one.
        engine::Destroy(&shop->gameObject());
        Frames(1);
    }
}

TEST_F(ShopViewTest, BuyingAPartSpendsTheCoinsFitsItAndReportsThePurchase) {
    StartCore();
    Open();
    engine().analytics().ClearEvents();
    Item(0, "Body_B")->Action();
    EXPECT_EQ(Money().SoftMoney(), 0);
    EXPECT_EQ(Inventory().GetPart(H("Body_B")).CurrentCount, 1);
    EXPECT_EQ(Player().Data().Body(), H("Body_B"));
    EXPECT_EQ(shop->viewAircraft()->BodyModel()->name, "Body_B");
    EXPECT_EQ(Item(0, "Body_B")->CurrentState(), State::Selected);
    EXPECT_EQ(Look(Item(0, "Body_B")), "selected");
    // The displaced body is still owned, so it offers selection and not a price.
    EXPECT_EQ(Item(0, "Body_A")->CurrentState(), State::Select);
    EXPECT_EQ(EventCount("BUY [" + H("Body_B") + "]"), 1);
    EXPECT_EQ(engine().analytics().Events().size(), 1u);
    // Body_B's 0.9 replaces Body_A's 0.3 beside the tail's 0.6 and the wings' 0.9, which gives
    // 0.8.
    EXPECT_FLOAT_EQ(FillOf("Speed"), (0.9f + 0.6f + 0.9f) / 3.0f);
    // Owned: a tap selects it again after another body was chosen; nothing is paid.
    Item(0, "Body_A")->Action();
    EXPECT_EQ(Player().Data().Body(), H("Body_A"));
    EXPECT_EQ(Item(0, "Body_B")->CurrentState(), State::Select);
    EXPECT_EQ(Money().SoftMoney(), 0);
}

TEST_F(ShopViewTest, TheBalanceIsCheckedAgainAtTheTap) {
    StartCore();
    Open();
    TabItem* item = Item(0, "Body_B");
    ASSERT_EQ(item->CurrentState(), State::Coins);
    Money().SetSoftMoney(100); // items do not follow the balance alone
    EXPECT_EQ(item->CurrentState(), State::Coins);
    engine().analytics().ClearEvents();
    // The card still says Coins, so the tap gets as far as the purchase; 100 coins against a price
    // of 500 must then change nothing and report nothing.
    item->Action();
    EXPECT_EQ(Money().SoftMoney(), 100);
    EXPECT_EQ(Inventory().GetPart(H("Body_B")).CurrentCount, 0);
    EXPECT_EQ(Player().Data().Body(), H("Body_A"));
    EXPECT_TRUE(engine().analytics().Events().empty());
}

TEST_F(ShopViewTest, AMissileInASlotShowsSelectedThenCoinsOrSelectByTheBalance) {
    StartCore();
    Player().ApplyMissle(0, H("Missle_A")); // 2 of 5 owned, price 100
    Open();
    SwitchTo(2);
    TabItem* item = Item(2, "Missle_A");
    EXPECT_EQ(item->CurrentState(), State::Selected);
    // Without a part name the call empties the slot. The missile is no longer fitted, 2 of 5 are
    // owned and 500 coins cover the price of 100, so the card offers another.
    Player().ApplyMissle(0);
    EXPECT_EQ(item->CurrentState(), State::Coins);
    // 50 coins do not cover the price, but as some are owned the card falls back to Select and not
    // to Disabled.
    Money().SetSoftMoney(50);
    Player().ApplyMissle(0); // any loadout change refreshes the items
    EXPECT_EQ(item->CurrentState(), State::Select);
    item->Action(); // selecting a missile here does nothing
    EXPECT_EQ(Player().Data().Slots()[0], "");
    EXPECT_EQ(Money().SoftMoney(), 50);
    // Buying one more raises the count, fits nothing, and the badge shows it.
    Money().SetSoftMoney(100);
    // The slot is already empty; the call is made for its change notice, which lets the card see
    // the new balance and return to Coins.
    Player().ApplyMissle(0);
    item->Action();
    EXPECT_EQ(Inventory().GetPart(H("Missle_A")).CurrentCount, 3);
    EXPECT_EQ(Player().Data().Slots()[0], "");
    EXPECT_EQ(Named<engine::Text>("Count")->text, "3");
}

TEST_F(ShopViewTest, TheOwnedCountBadgeShowsOnlyWhenOneIsOwned) {
    StartCore();
    Open({{"Missle", "TabMissleItem_H"}});
    auto items = ItemsOn(0);
    ASSERT_EQ(items.size(), 2u);
    // A card with no "Badge" child counts as not showing one.
    auto badge = [](TabItem* i) {
        for (size_t c = 0; c < i->transform().childCount(); ++c)
            if (i->transform().GetChild(c).gameObject().name == "Badge") return i->transform().GetChild(c).gameObject().activeSelf();
        return false;
    };
    EXPECT_TRUE(badge(items[0]));  // Missle_A: 2 owned
    EXPECT_FALSE(badge(items[1])); // Missle_B: none
}

TEST_F(ShopViewTest, WithoutTheDisabledLookAnUnaffordableItemKeepsItsLastLookAndIgnoresTaps) {
    StartCore();
    Open({{"Body", "NoDisabledItem_H"}});
    TabItem* item = Item(0, "Body_B");
    ASSERT_EQ(item->CurrentState(), State::Coins);
    Money().SetSoftMoney(10);
    // Nothing in the inventory changes here; applying it makes the cards recompute. With 10 coins
    // against 500 and no disabled look to switch to, the state becomes Nothing while the coins
    // look stays on screen.
    Inventory().Apply();
    EXPECT_EQ(item->CurrentState(), State::Nothing);
    EXPECT_EQ(Look(item), "coins");
    item->Action();
    EXPECT_EQ(Money().SoftMoney(), 10);
    EXPECT_EQ(Inventory().GetPart(H("Body_B")).CurrentCount, 0);
}

TEST_F(ShopViewTest, AtTheMaximumAnItemNeverOffersCoinsAndCannotBeBought) {
    StartCore();
    Open();
    TabItem* item = Item(0, "Body_A"); // 1 of 1
    Player().ApplyBody(H("Body_B"));   // not fitted now, and plenty of coins
    EXPECT_EQ(item->CurrentState(), State::Select);
    // Called directly, because a tap in the Select state would fit the part and never try to buy
    // it. The limit refuses the purchase although there are coins.
    EXPECT_FALSE(item->ApplyBuy());
    EXPECT_EQ(Money().SoftMoney(), 500);
    EXPECT_EQ(Inventory().GetPart(H("Body_A")).CurrentCount, 1);
}

TEST_F(ShopViewTest, CardBarsClampTheCatalogueStats) {
    StartCore();
    Open();
    SwitchTo(1);
    TabItem* wing = Item(1, "Wing_B"); // speed 1.3, armour -0.2
    ASSERT_NE(wing, nullptr);
    std::vector<float> fills;
    // The bars come in the card's own order, speed before armour: 1.3 is cut to 1 and -0.2 raised
    // to 0.
    for (auto* bar : wing->GetComponentsInChildren<ShopItemBar>()) fills.push_back(bar->Value());
    EXPECT_EQ(fills, (std::vector<float>{1.0f, 0.0f}));
}

TEST_F(ShopViewTest, NewWingsMoveTheMountIndicatorsAndAMissileBuyMovesNoBar) {
    StartCore();
    Money().SetSoftMoney(1000);
    Open();
    SwitchTo(1);
    Item(1, "Wing_B")->Action();
    EXPECT_EQ(Player().Data().Wings(), H("Wing_B"));
    // Wing_B has three mounts, so indicators 0 to 2 are on and 3 stays off.
    EXPECT_TRUE(Find("Indicator2")->activeSelf());
    EXPECT_FALSE(Find("Indicator3")->activeSelf());
    // Read after the wings are fitted, so that only the missile purchase lies between the two
    // readings. A bought missile goes into the inventory and not into a slot, hence the exact
    // equality below.
    const float power = FillOf("Power"), react = FillOf("React");
    SwitchTo(2);
    Item(2, "Missle_B")->Action();
    EXPECT_EQ(Inventory().GetPart(H("Missle_B")).CurrentCount, 1);
    EXPECT_EQ(FillOf("Power"), power);
    EXPECT_EQ(FillOf("React"), react);
}

TEST_F(ShopViewTest, AVideoInTheShopCreditsCoinsButTheItemsWaitForTheNextChange) {
    StartCore();
    // With the 100 from the video this reaches exactly the 500 that Body_B costs.
    Money().SetSoftMoney(400);
    Open();
    LoadAds();
    EXPECT_TRUE(Find("GetMoney")->activeSelf());
    TabItem* item = Item(0, "Body_B");
    ASSERT_EQ(item->CurrentState(), State::Disabled);
    engine().analytics().ClearEvents();
    shop->GetMoney(100);
    WatchVideo();
    EXPECT_EQ(Money().SoftMoney(), 500);
    EXPECT_EQ(EventCount("GET_MONEY_SHOP"), 1);
    EXPECT_EQ(item->CurrentState(), State::Disabled);
    // Going to another tab and back builds new cards, which read the new balance. The old `item`
    // pointer is no longer valid after this.
    SwitchTo(1);
    SwitchTo(0);
    EXPECT_EQ(Item(0, "Body_B")->CurrentState(), State::Coins);
}

TEST_F(ShopViewTest, BackPopsOnceAndTheFadingShopTakesNoMoreInput) {
    StartCore();
    Open();
    shop->Pop();
    // A second tap while the shop fades must be ignored, or the screen beneath would be popped as
    // well.
    shop->Pop();
    EXPECT_EQ(views->pops, 1);
    EXPECT_FALSE(shop->GetComponent<engine::CanvasGroup>()->interactable);
}

TEST_F(ShopViewTest, DisposalShrinksThePreviewAndStopsFollowingIt) {
    StartCore();
    Open();
    Frames(12);
    ViewAircraft* preview = shop->viewAircraft();
    EXPECT_FLOAT_EQ(preview->transform().localScale().x, 150.0f);
    shop->Dispose();
    // The preview outlives Dispose for a while and can still change. Wing_B would light Indicator2
    // if the shop were still listening, so its staying off shows that the link is cut.
    preview->ApplyWing(H("Wing_B"));
    EXPECT_FALSE(Find("Indicator2")->activeSelf());
    Frames(12);
    EXPECT_FLOAT_EQ(preview->transform().localScale().x, 0.0f);
}
