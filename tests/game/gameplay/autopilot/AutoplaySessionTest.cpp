/*
 * Checks how an autoplay session picks its level and how it behaves while an advert is up. The
 * fixture builds a small scene around a LevelSpace, and each test sets up its starting state
 * before or after the session starts, as that order decides what the bot finds.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/gameplay/autopilot/AutoplaySession.h"
#include "game/gameplay/space/Level.h"
#include "game/gameplay/space/LevelSpace.h"
#include "../space/SpaceTest.h"

using namespace space_testing;

namespace {
class AutoplaySessionTest : public SpaceTest {
protected:
    void SetUp() override {
        SpaceTest::SetUp();
        StartScene({{{"name", "Views"}, {"components", {{{"type", "FakeViews"}}}}},
                    {{"name", "Analytics"}, {"components", {{{"type", "GAProvider"}}}}},
                    {{"name", "LevelSpace"}, {"components", {{{"type", "LevelSpace"}, {"m_Levels", {"Space/Level_T"}}}}}}});
        // The index follows the root order, so adding an object ahead of LevelSpace shifts it.
        space = m_Roots[3]->GetComponent<LevelSpace>();
    }
    AutoplaySession* StartSession() {
        auto* s = scene().CreateObject("Autoplay")->AddComponent<AutoplaySession>();
        // The session gets two frames to run before a test reads its level.
        Frames(2);
        return s;
    }
    int LiveLevels() {
        std::vector<Level*> levels;
        space->gameObject().GetComponentsInChildren<Level>(levels, false);
        return static_cast<int>(levels.size());
    }
    LevelSpace* space = nullptr;
};
} // namespace

TEST_F(AutoplaySessionTest, ABotFliesTheLevelInPlayRatherThanLoadingASecondOne) {
    // Loaded before the session starts, so the bot has a level to adopt; a second load would raise
    // the count to 2.
    Level* shown = space->LoadLevel(); // as the in-flight view does
    AutoplaySession* session = StartSession();
    EXPECT_EQ(session->CurrentLevel(), shown);
    EXPECT_EQ(LiveLevels(), 1);
}

TEST_F(AutoplaySessionTest, WithNoLevelInPlayTheBotLoadsOne) {
    AutoplaySession* session = StartSession();
    ASSERT_NE(session->CurrentLevel(), nullptr);
    EXPECT_EQ(session->CurrentLevel(), space->CurrentLevel());
    EXPECT_EQ(LiveLevels(), 1);
}

TEST_F(AutoplaySessionTest, ABotSitsThroughAnAdvertAndClosesItWhenItMay) {
    auto& ads = engine().ads();
    // A full fill rate and no show failures keep chance out of the test.
    ads.settings.fillRate = 1;
    ads.settings.showFailRate = 0;
    ads.Init("");
    Frames(30);
    ads.LoadInterstitial();
    Frames(60);
    StartSession();
    ads.ShowInterstitial();
    ASSERT_TRUE(ads.IsShowingAd());
    ASSERT_NE(ads.Layer(), nullptr); // drawn: only a close ends it
    // Converts the close delay to 0.02-second frames: a 5-second delay gives about 250, checked at
    // 240 and again at 255.
    const int frames = static_cast<int>(ads.settings.interstitialCloseAfter / 0.02f);
    Frames(frames - 10);
    EXPECT_TRUE(ads.IsShowingAd());
    Frames(15);
    EXPECT_FALSE(ads.IsShowingAd());
    EXPECT_FALSE(engine().IsGamePaused());
}
