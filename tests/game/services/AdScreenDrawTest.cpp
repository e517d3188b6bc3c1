/*
 * Plays one rewarded video over the shipped hangar and checks what is drawn, what takes input and
 * what is paid. The fixture waits for an ad to load and then finds the live StartView, in which
 * the helpers look up controls by name. The test records a grid of pixels and the coin balance
 * before the tap, then measures against both while the ad is up and again after its close.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/sdk/AdScreen.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/core/CoreEngine.h"
#include "game/core/StaticInstances.h"
#include "game/gameplay/shop/StartView.h"
#include "game/repositories/MoneyStorage.h"
#include "game/services/ISProvider.h"
#include "support/ShippedGameFixture.h"

using namespace skyace;
using testing_support::Rgb;

namespace {

// The shipped hangar in a real window: the player taps "+200" and watches the video to its end.
class AdScreenDrawTest : public testing_support::ShippedGameTest {
protected:
    void SetUp() override {
        ShippedGameTest::SetUp();
        // Set before the frames below run, so that the load and the later show do not depend on
        // chance.
        engine().ads().settings.fillRate = 1;
        engine().ads().settings.showFailRate = 0;
        Frames(100); // the network fills a video
        hangar = dynamic_cast<StartView*>(manager->Live("StartView"));
        ASSERT_NE(hangar, nullptr);
    }
    engine::GameObject* Named(const std::string& name) {
        for (auto* t : hangar->GetComponentsInChildren<engine::RectTransform>(true))
            if (t->gameObject().name == name) return &t->gameObject();
        return nullptr;
    }
    // The player's finger: down and up at a screen point.
    void Tap(engine::Vector2 at) {
        // Press and release each get a step of their own, so the UI sees them in two successive
        // frames as with a real finger.
        for (auto phase : {engine::PointerPhase::Down, engine::PointerPhase::Up}) {
            engine().input().BeginFrame();
            engine().input().AddPointer({phase, 1, at});
            engine().Step(0.02f);
        }
        engine().input().BeginFrame();
    }
    engine::Vector2 CentreOf(const std::string& name) {
        // The name must exist in the hangar, as neither lookup is checked for null.
        return Named(name)->GetComponent<engine::RectTransform>()->WorldRect().center();
    }
    // A coarse grid of the frame's pixels.
    std::vector<Rgb> Grid() {
        std::vector<Rgb> g;
        // Samples 15 rows of 8 points and leaves out the edges. At a width of 540 the columns fall
        // at 60, 120 and so on up to 480.
        for (int y = 1; y < 16; ++y)
            for (int x = 1; x < 9; ++x) g.push_back(At(width() * x / 9, height() * y / 16));
        return g;
    }
    // A point counts as changed when its three channel differences add up to more than 30, so 10 +
    // 10 + 10 does not count and 11 + 10 + 10 does. Both grids must have the same size and not be
    // empty. Of 120 points, a share above 0.7 takes at least 85.
    static float ChangedShare(const std::vector<Rgb>& a, const std::vector<Rgb>& b) {
        int changed = 0;
        for (size_t i = 0; i < a.size(); ++i)
            changed += std::abs(a[i].r - b[i].r) + std::abs(a[i].g - b[i].g) + std::abs(a[i].b - b[i].b) > 30;
        return static_cast<float>(changed) / a.size();
    }
    MoneyStorage& Money() {
        return *StaticInstances::GetInstance<CoreEngine>()->Storage().Get<MoneyStorage>();
    }
    StartView* hangar = nullptr;
};

} // namespace

TEST_P(AdScreenDrawTest, AVideoFromTheHangarCoversItPausesTheGameAndPaysAfterItsClose) {
    ASSERT_TRUE(StaticInstances::GetInstance<ISProvider>()->IsRewardReady());
    ASSERT_TRUE(Named("GetMoney")->activeInHierarchy());
    Frame();
    const std::vector<Rgb> before = Grid();
    const int coins = Money().SoftMoney();

    Tap(CentreOf("GetMoney"));
    ASSERT_TRUE(engine().ads().IsShowingAd());
    EXPECT_TRUE(engine().IsGamePaused());
    Frame();
    Save("ad-rewarded");
    EXPECT_GT(ChangedShare(before, Grid()), 0.7f) << "the ad covers the hangar";
    // Only the ad takes input: the battle button under it does nothing.
    Tap(CentreOf("Start"));
    EXPECT_EQ(manager->ViewsStack(), std::vector<std::string>{"StartView"});
    // The balance is still the old one while the ad is up; the 200 coins may come only once it has
    // been watched.
    EXPECT_EQ(Money().SoftMoney(), coins);

    ASSERT_TRUE(WatchAd());
    EXPECT_EQ(Money().SoftMoney(), coins + 200);
    EXPECT_FALSE(engine().IsGamePaused());
    Frame();
    Frame();
    EXPECT_LT(ChangedShare(before, Grid()), 0.2f) << "the hangar is back";
}

INSTANTIATE_TEST_SUITE_P(PhoneSizes, AdScreenDrawTest, ::testing::Values(540));
