/*
 * Plays through the shipped scene by pressing buttons by name and letting frames pass, then checks
 * the view stack, the open modals and the stored money and missiles. The stack and the storages
 * are read straight after a press, while fades, closing animations and the destruction of objects
 * need frames to run. A screen left and returned to may be a new object, so tests look it up again
 * by name, and they hold a Ref where an object's end is itself being checked. Tests that loop over
 * several cases let the closing finish and return to the hangar before the next round.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/core/CoreEngine.h"
#include "game/core/StaticInstances.h"
#include "game/core/Utils.h"
#include "game/gameplay/shop/CoinsInfo.h"
#include "game/gameplay/shop/ShopView.h"
#include "game/gameplay/shop/SlotShopItem.h"
#include "game/gameplay/shop/StartView.h"
#include "game/gameplay/space/Joystick.h"
#include "game/gameplay/space/Level.h"
#include "game/gameplay/space/LevelSpace.h"
#include "game/gameplay/ux/ResultView.h"
#include "game/gameplay/ux/MainView.h"
#include "game/gameplay/ux/MissleItem.h"
#include "game/gameplay/ux/MissleSelectView.h"
#include "game/gameplay/ux/PauseControl.h"
#include "game/repositories/MoneyStorage.h"
#include "game/repositories/PlayerStorage.h"
#include "game/services/ISProvider.h"
#include "game/ui/components/ViewManager.h"
#include "support/ShippedScene.h"

using namespace skyace;

namespace {

// The game's scene and screens as shipped, driven through their buttons.
class ScreenFlowTest : public testing_support::ShippedSceneTest {
protected:
    ViewManager& vm() { return *manager; }
    // Null both when no such view is live and when the live one is of another class, so one null
    // check covers both.
    template <class T> T* Screen(const std::string& name) { return dynamic_cast<T*>(vm().Live(name)); }
    MoneyStorage& Money() { return *Core().Storage().Get<MoneyStorage>(); }
    PlayerStorage& Player() { return *Core().Storage().Get<PlayerStorage>(); }
    // The text of the "Value" label inside the named object of a screen.
    std::string ValueIn(engine::Component& screen, const std::string& object) {
        // Several labels on a screen can be called "Value"; the name of the direct parent tells
        // them apart.
        for (auto* t : screen.GetComponentsInChildren<engine::Text>(true))
            if (t->gameObject().name == "Value" && t->gameObject().Parent()->name == object) return t->text;
        // Cannot be mistaken for an amount, so a missing label fails the comparison with a
        // readable text.
        return "<none>";
    }
};

using Strings = std::vector<std::string>;

} // namespace

TEST_F(ScreenFlowTest, EveryScreenTemplateCarriesTheScreenOfItsName) {
    auto& assets = Core().Assets();
    for (const char* name : {"StartView", "MainView", "ShopView", "CompleteView", "FailView", "MissleSelectView"}) {
        SCOPED_TRACE(name);
        // Fetched through the base class, so that the type name check below shows which class the
        // template really carries.
        ViewBase* screen = assets.Get<ViewBase>(name);
        ASSERT_NE(screen, nullptr);
        EXPECT_STREQ(screen->TypeName(), name);
        EXPECT_NE(screen->GetComponent<engine::CanvasGroup>(), nullptr);
    }
    // The modals must also be found as ModalBase, and their animator needs a state for opening and
    // one for closing.
    for (const char* modal : {"CompleteView", "FailView", "MissleSelectView"}) {
        SCOPED_TRACE(modal);
        auto* m = assets.Get<ModalBase>(modal);
        ASSERT_NE(m, nullptr);
        auto* animator = m->GetComponent<engine::AnimationController>();
        ASSERT_NE(animator, nullptr);
        EXPECT_TRUE(animator->HasState("Show"));
        EXPECT_TRUE(animator->HasState("Hide"));
    }
}

TEST_F(ScreenFlowTest, TheHangarComesFirstAndLeadsToBattleAndShop) {
    EXPECT_EQ(vm().ViewsStack(), Strings{"StartView"});
    auto* start = Screen<StartView>("StartView");
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->gameObject().Parent()->name, "Views");

    Click(*start, "Start");
    EXPECT_EQ(vm().ViewsStack(), (Strings{"StartView", "MainView"}));
    ASSERT_NE(Screen<MainView>("MainView"), nullptr);
    vm().Pop();
    Frames(20);
    // Coming back can build a new hangar, so the pointer from before the battle is not used again.
    start = Screen<StartView>("StartView");
    ASSERT_NE(start, nullptr);

    Click(*start, "Shop");
    EXPECT_EQ(vm().ViewsStack(), (Strings{"StartView", "ShopView"}));
    auto* shop = Screen<ShopView>("ShopView");
    ASSERT_NE(shop, nullptr);
    Click(*shop, "Back");
    EXPECT_EQ(vm().ViewsStack(), Strings{"StartView"});
    EXPECT_NE(Screen<StartView>("StartView"), nullptr);
    // The shop takes no second tap while it fades out.
    EXPECT_FALSE(shop->GetComponent<engine::CanvasGroup>()->interactable);
}

TEST_F(ScreenFlowTest, CollectingAResultCreditsTheRewardAndReturnsToTheHangar) {
    struct Case {
        const char* view;
        int kills;
        const char* coins;
        int reward;
        int stars;
    } cases[] = {{"CompleteView", 3, "275", 275, 1}, {"FailView", 0, "50", 50, 0}, {"CompleteView", 12, "1.85K", 1850, 3}};
    // Coins are compared as displayed: 1850 appears as 1.85K, while 275 and 50 are below a
    // thousand and stay whole.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.view) + " " + std::to_string(c.kills));
        Click(*Screen<StartView>("StartView"), "Start");
        // Read anew in each round, because the rewards of earlier rounds are already in the
        // balance.
        int before = Money().SoftMoney();
        vm().Modal(c.view, c.kills);
        Frames(2);
        // Modals are looked up by class, so both are tried. The cast to ModalBase gives the two
        // branches a common type, and the result is null if neither is open.
        auto* modal = dynamic_cast<ResultView*>(vm().GetModal<CompleteView>() ? static_cast<ModalBase*>(vm().GetModal<CompleteView>())
                                                                                : vm().GetModal<FailView>());
        ASSERT_NE(modal, nullptr);
        EXPECT_EQ(modal->Reward(), c.reward);
        EXPECT_EQ(ValueIn(*modal, "Coins"), c.coins);
        EXPECT_EQ(ValueIn(*modal, "Kills"), std::to_string(c.kills));
        int shown = 0;
        for (auto* t : modal->GetComponentsInChildren<engine::Text>())
            if (t->gameObject().name == "Star") ++shown;
        EXPECT_EQ(shown, c.stars);
        EXPECT_EQ(modal->gameObject().Parent()->name, "Modals");
        EXPECT_NE(vm().Live("MainView"), nullptr); // the in-flight view stays under the modal

        // With a rewarded video ready the plain collect comes 2.5 s later.
        bool videoReady = StaticInstances::GetInstance<ISProvider>()->IsRewardReady();
        if (videoReady) Frames(140);
        // The button that collects without watching a video has a different name when a video is
        // on offer.
        Click(*modal, videoReady ? "Later" : "Collect");
        EXPECT_EQ(Money().SoftMoney(), before + c.reward);
        // One press closes the modal and leaves the in-flight view beneath it, so the stack is
        // back to the hangar alone.
        EXPECT_EQ(vm().ViewsStack(), Strings{"StartView"});
        EXPECT_EQ(vm().OpenModalCount(), 0u);
        EXPECT_NE(Screen<StartView>("StartView"), nullptr);
        Frames(70); // the modal hides twice and fades out
        EXPECT_EQ(scene().Find("Modals")->transform().childCount(), 0u);
    }
}

TEST_F(ScreenFlowTest, AnEmptySlotOpensTheMissileChoiceWhichFillsItAndRestoresTheHangar) {
    auto* start = Screen<StartView>("StartView");
    auto slots = start->GetComponentsInChildren<SlotShopItem>();
    ASSERT_EQ(slots.size(), 2u); // the stored wings have two mounts
    Click(*start, "Slot1");
    auto* choice = vm().GetModal<MissleSelectView>();
    ASSERT_NE(choice, nullptr);
    // The modal's data is the index of the slot that was tapped, which decides where the choice is
    // stored.
    EXPECT_EQ(choice->Data(), 1);
    auto items = choice->GetComponentsInChildren<MissleItem>();
    ASSERT_EQ(items.size(), 1u); // only the missile the player owns
    EXPECT_EQ(items[0]->Missle(), "Missle_0");

    // Switching the toggle on is the whole choice: it stores the missile and closes the modal,
    // with no confirming press.
    items[0]->GetComponent<engine::Toggle>()->SetIsOn(true);
    EXPECT_EQ(Player().Data().Slots()[1], "Missle_0");
    EXPECT_EQ(vm().OpenModalCount(), 0u);
    EXPECT_EQ(Screen<StartView>("StartView"), start); // restored, not rebuilt
    // The filled slot shows the missile; tapping it takes the missile out again.
    Click(*start, "Slot1");
    EXPECT_EQ(Player().Data().Slots()[1], "");
    EXPECT_EQ(vm().OpenModalCount(), 0u);
}

TEST_F(ScreenFlowTest, TheHangarsVideoButtonFollowsTheAdvertAndCreditsItsCoins) {
    // With every request filled and no showing failing, the test does not depend on chance.
    engine().ads().settings.fillRate = 1.0f;
    engine().ads().settings.showFailRate = 0.0f;
    auto* ads = StaticInstances::GetInstance<ISProvider>();
    auto* start = Screen<StartView>("StartView");
    engine::GameObject* button = nullptr;
    for (auto* b : start->GetComponentsInChildren<engine::Button>(true))
        if (b->gameObject().name == "GetMoney") button = &b->gameObject();
    ASSERT_NE(button, nullptr);
    Frames(150); // the network fills a rewarded video
    ASSERT_TRUE(ads->IsRewardReady());
    EXPECT_TRUE(button->activeSelf());
    auto* coins = start->GetComponentInChildren<CoinsInfo>();
    ASSERT_NE(coins, nullptr);
    int before = Money().SoftMoney();

    // Earlier events are dropped, so the one looked for below can only come from this press or
    // what follows it.
    engine().analytics().ClearEvents();
    Click(*start, "GetMoney");
    ASSERT_TRUE(WatchAd());
    EXPECT_EQ(Money().SoftMoney(), before + 200);
    std::string label;
    for (auto* t : coins->GetComponentsInChildren<engine::Text>())
        if (t->gameObject().name == "Value") label = t->text;
    // The expected text goes through the same formatter as the game's amounts, so the check holds
    // for any balance and separators.
    EXPECT_EQ(label, Utils::ToMoneyFormat(before + 200));
    bool reported = false;
    for (const auto& e : engine().analytics().Events()) reported |= e.name == "GET_MONEY_START";
    EXPECT_TRUE(reported);
}

TEST_F(ScreenFlowTest, AChoiceDuringTheClosingStoresAgainWithoutASecondPop) {
    vm().Push("ShopView");
    vm().Pop(); // back on a fresh hangar: stack [StartView]
    auto* start = Screen<StartView>("StartView");
    Click(*start, "Slot0");
    auto* choice = vm().GetModal<MissleSelectView>();
    ASSERT_NE(choice, nullptr);
    auto* item = choice->GetComponentInChildren<MissleItem>();
    item->Select(false); // switching off chooses nothing
    EXPECT_EQ(Player().Data().Slots()[0], "");
    EXPECT_EQ(vm().OpenModalCount(), 1u);
    // The first call stores the missile and starts the closing; the second arrives while the item
    // still exists, as no frames run in between. Another pop would act on the hangar, which the
    // stack and pointer checks below would show.
    item->Select(true);
    item->Select(true);
    EXPECT_EQ(Player().Data().Slots()[0], "Missle_0");
    EXPECT_EQ(vm().ViewsStack(), Strings{"StartView"});
    EXPECT_EQ(Screen<StartView>("StartView"), start);
}

TEST_F(ScreenFlowTest, TheInFlightViewOwnsTheLevelAndAVictoryMovesOnToTheNext) {
    auto* space = scene().FindObjectOfType<LevelSpace>();
    ASSERT_NE(space, nullptr);
    for (const char* result : {"CompleteView", "FailView"}) {
        SCOPED_TRACE(result);
        // Read in each round, since the victory in the first round has already raised it.
        int index = space->LevelIndex();
        Click(*Screen<StartView>("StartView"), "Start");
        Frames(2);
        auto* level = Entities().Get<Level>();
        ASSERT_NE(level, nullptr);
        // Turns false once the level is destroyed, which a plain pointer could not show.
        engine::Ref<Level> alive(level);
        auto* view = Screen<MainView>("MainView");
        EXPECT_EQ(ValueIn(*view, "Kills"), "0");
        EXPECT_EQ(ValueIn(*view, "Enemies"), std::to_string(level->Enemies()));

        vm().Modal(result, 0);
        Frames(2);
        const bool victory = std::string(result) == "CompleteView";
        ResultView* modal = victory ? static_cast<ResultView*>(vm().GetModal<CompleteView>()) : vm().GetModal<FailView>();
        ASSERT_NE(modal, nullptr);
        modal->Get();
        // The second pop disposed the in-flight view, and the level with it.
        ASSERT_TRUE(alive);
        EXPECT_FALSE(alive->gameObject().activeInHierarchy());
        // The level is switched off at once but destroyed only as the next frame runs, hence the
        // two separate checks.
        Frames(1);
        EXPECT_FALSE(alive);
        // A defeat keeps the index, so the same level is played again.
        EXPECT_EQ(space->LevelIndex(), victory ? index + 1 : index);
        Frames(70);
    }
}

// A panel closing takes the dim behind it along as it shrinks away, instead of leaving the screen
// beneath darkened until it is gone; and from the start of the closing taps reach that screen.
TEST_F(ScreenFlowTest, AClosingPanelTakesItsDimAlongAndLetsTapsThrough) {
    // Opening returns the panel's object and closing only starts its disappearance; the frames in
    // between are run by the loop.
    struct Case {
        const char* panel;
        std::function<engine::GameObject*()> open;
        std::function<void()> close;
    };
    // Filled in by the pause case's open function and used by its close function, so open has to
    // run first.
    PauseControl* pause = nullptr;
    const Case cases[] = {
        {"missile choice", [&] { Click(*Screen<StartView>("StartView"), "Slot0");
                                 return &vm().GetModal<MissleSelectView>()->gameObject(); },
         [&] { vm().GetModal<MissleSelectView>()->Pop(); }},
        {"result", [&] { Click(*Screen<StartView>("StartView"), "Start");
                         vm().Modal("CompleteView", 3);
                         return &vm().GetModal<CompleteView>()->gameObject(); },
         [&] { vm().GetModal<CompleteView>()->Get(); }},
        {"pause", [&] { Click(*Screen<StartView>("StartView"), "Start");
                        Frames(2);
                        pause = Entities().Get<PauseControl>();
                        pause->Pause();
                        return &pause->Panel()->gameObject(); },
         [&] { pause->Resume(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        engine::GameObject* panel = c.open();
        ASSERT_NE(panel, nullptr);
        engine::Ref<engine::GameObject> alive(panel);
        engine::GameObject* dim = nullptr;
        for (size_t i = 0; i < panel->transform().childCount(); ++i)
            if (panel->transform().GetChild(i).gameObject().name == "Dim") dim = &panel->transform().GetChild(i).gameObject();
        ASSERT_NE(dim, nullptr);
        // What is seen is the product of the group's alpha and the image's own: 0.5 of a 0.8 dim
        // gives 0.4, which would not yet pass the check for an open panel.
        auto dimming = [&] { return engine::CanvasGroup::GroupAlpha(*dim) * dim->GetComponent<engine::Image>()->color.a; };
        Frames(30);
        EXPECT_GT(dimming(), 0.4f);
        c.close();
        Frames(1);
        // Taps must pass after a single frame, long before the dim has faded.
        EXPECT_FALSE(engine::CanvasGroup::BlocksRaycasts(*dim));
        Frames(17); // well before the panel is gone
        // The panel must still be there 18 frames into its closing; otherwise a low value would
        // only show that it had gone.
        ASSERT_TRUE(alive && alive->activeInHierarchy());
        EXPECT_LT(dimming(), 0.02f);
        Frames(70);
        // A case that leaves the in-flight view live has it popped here, so that the next round
        // can press the hangar's buttons.
        if (vm().Live("MainView")) vm().Pop();
        Frames(20);
    }
}

TEST_F(ScreenFlowTest, TheStickOfAFadingInFlightViewNoLongerSteersTheGoneAircraft) {
    Click(*Screen<StartView>("StartView"), "Start");
    Frames(2);
    auto* stick = Entities().Get<DynamicJoystick>();
    ASSERT_NE(stick, nullptr);
    // Shows that something listens to the stick during flight; without this the later checks for
    // emptiness would prove nothing.
    EXPECT_FALSE(stick->OnChange.Empty());
    engine::Ref<DynamicJoystick> alive(stick);
    vm().Pop(); // the level goes at once, the view fades out
    Frames(1);
    // The stick must outlive the level here, as only then can a touch still reach it.
    ASSERT_TRUE(alive);
    EXPECT_TRUE(stick->OnChange.Empty());
    EXPECT_TRUE(stick->OnUp.Empty());
    // Moving and releasing the stick now must simply do nothing; there is no value to compare, so
    // a failure would show as a crash.
    stick->Deflect({1, 0});
    stick->Release();
}
