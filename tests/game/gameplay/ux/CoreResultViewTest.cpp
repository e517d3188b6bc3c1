/*
 * Loads a small UI tree from JSON, with an animation controller and the fail view on one object,
 * and follows that object through hiding and showing. Hiding takes time: the controller enters its
 * Hide state at once, while the object stays active until that state's length has passed. The
 * tests therefore step frames to just before and just after that moment.
 */
#include <gtest/gtest.h>

#include "engine/ui/AnimationController.h"
#include "game/core/Interfaces.h"
#include "game/gameplay/ux/CoreResultView.h"
#include "support/UiFixture.h"

using namespace skyace;
using nlohmann::json;

namespace {

class InflightFailViewTest : public testing_support::UiTest {};

} // namespace

TEST_F(InflightFailViewTest, ClaimingHidesTheViewAndTheOtherChoicesAreNotPartOfTheGame) {
    // The states carry no tracks, so only their names and lengths matter here.
    json states = json::array({{{"name", "Show"}, {"tracks", json::array()}, {"length", 0.3}},
                               {{"name", "Hide"}, {"tracks", json::array()}, {"length", 0.5}}});
    // Must come before LoadObjects, which needs the factory to build the component the JSON names.
    engine().types().Register("InflightFailView", [] { return std::make_unique<inflight::FailView>(); });
    LoadObjects(testing_support::UiRoot(json::array(
        {testing_support::UiNode("Result", json::object(),
                                 json::array({{{"type", "AnimationController"}, {"states", states}},
                                              {{"type", "InflightFailView"}}}))})));
    engine::GameObject* result = Find("Result");
    auto* animator = result->GetComponent<engine::AnimationController>();
    auto* view = result->GetComponent<inflight::FailView>();
    EXPECT_EQ(animator->currentState(), "Show");

    view->Claim();
    EXPECT_EQ(animator->currentState(), "Hide");
    // At 0.02 s a frame this is 0.4 s, short of the 0.5 s Hide; the 6 frames below bring it to
    // 0.52 s.
    Frames(20);
    EXPECT_TRUE(result->activeSelf());
    Frames(6);
    EXPECT_FALSE(result->activeSelf()); // hidden, not destroyed
    EXPECT_FALSE(result->IsDestroyScheduled());

    EXPECT_THROW(view->Restart(), NotImplementedError);
    EXPECT_THROW(view->NoThanks(), NotImplementedError);
}

TEST_F(InflightFailViewTest, ItHidesOverAPausedGameAndShowingItMidwayBringsItBack) {
    json states = json::array({{{"name", "Show"}, {"tracks", json::array()}, {"length", 0.3}},
                               {{"name", "Hide"}, {"tracks", json::array()}, {"length", 0.5}}});
    engine().types().Register("InflightFailView", [] { return std::make_unique<inflight::FailView>(); });
    LoadObjects(testing_support::UiRoot(json::array(
        {testing_support::UiNode("Result", json::object(),
                                 json::array({{{"type", "AnimationController"}, {"states", states}},
                                              {{"type", "CanvasGroup"}},
                                              {{"type", "InflightFailView"}}}))})));
    engine::GameObject* result = Find("Result");
    auto* view = result->GetComponent<inflight::FailView>();
    auto* animator = result->GetComponent<engine::AnimationController>();
    const int menu = 0;
    // The address of the local identifies who holds the pause. It is not released in this test, so
    // every hide and show below runs while paused.
    engine().HoldGamePause(&menu);

    view->Hide();
    // The view counts as not shown as soon as hiding begins, though its object is still active.
    EXPECT_FALSE(view->IsShown());
    Frames(13);
    view->Show(); // halfway: the hide stops
    EXPECT_EQ(animator->currentState(), "Show");
    EXPECT_TRUE(view->IsShown());
    // 0.8 s, well past the 0.24 s the interrupted hide had left; were it still pending, it would
    // switch the object off in this stretch.
    Frames(40);
    EXPECT_TRUE(result->activeSelf());
    EXPECT_NEAR(result->GetComponent<engine::CanvasGroup>()->alpha, 1.0f, 1e-5f); // faded back in

    view->Hide();
    Frames(26);
    EXPECT_FALSE(result->activeSelf()); // hidden in real time while the game stands still
    // The object is inactive by now, so showing has to activate it again, and does so without
    // waiting for a frame.
    view->Show();
    EXPECT_TRUE(result->activeSelf());
    EXPECT_TRUE(view->IsShown());
}
