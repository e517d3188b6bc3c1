#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "game/gameplay/autopilot/Autopilot.h"
#include "game/gameplay/autopilot/AutoplaySession.h"
#include "game/ui/components/ViewManager.h"
#include "support/EngineFixture.h"
#include "support/LayoutCheck.h"

using namespace skyace;

namespace {

// Right after the event system's layout pass of each frame, asks of every root canvas whether a full
// rebuild would still change anything.
class LayoutWatch : public engine::Component {
    SKY_TYPE(LayoutWatch, engine::Component)
public:
    int ExecutionOrder() const override { return -999; } // the event system's is -1000
    void Update() override {
        engine::Canvas::RootCanvases(
            gameObject().scene() ? *gameObject().scene() : engine::Engine::Current().scene(), m_Canvases);
        for (engine::Canvas* c : m_Canvases) {
            auto* rect = c->GetComponent<engine::RectTransform>();
            if (!rect) continue;
            ++checked;
            std::string changed = testing_support::ChangedByFullRebuild(*rect);
            if (!changed.empty() && mismatches.size() < 3)
                mismatches.push_back("frame " + std::to_string(engine::Engine::Current().clock().frameCount) +
                                     ":\n" + changed);
        }
    }
    int checked = 0;
    std::vector<std::string> mismatches;

private:
    std::vector<engine::Canvas*> m_Canvases;
};

class ShippedLayoutTest : public testing_support::EngineTest {
protected:
    std::string AssetsDir() const override { return SKYACE_ASSETS_DIR; }
    void SetUp() override {
        drawUi = false; // as a headless run
        EngineTest::SetUp();
        engine().prefs().SetInt("gdpr", 1);
        engine().LoadScene("Game");
        watch = scene().CreateObject("LayoutWatch")->AddComponent<LayoutWatch>();
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i)
            engine().Step(1.0f / 60.0f);
    }
    LayoutWatch* watch = nullptr;
};

} // namespace

// The frame's layout pass leaves the shipped screens as a rebuild of everything would, through the
// hangar, every tab of the shop and two battles flown by the bot with their result screens.
TEST_F(ShippedLayoutTest, EveryFramesLayoutIsWhatAFullRebuildGives) {
    Run(30);
    auto* views = scene().FindObjectOfType<ViewManager>();
    ASSERT_NE(views, nullptr);
    views->Push("ShopView");
    Run(30);
    std::vector<engine::Toggle*> tabs;
    scene().FindAll<engine::Toggle>(tabs, [](const engine::Toggle&) { return true; });
    ASSERT_GE(tabs.size(), 6u);
    for (engine::Toggle* tab : tabs) {
        tab->SetIsOn(true);
        Run(20);
    }
    views->Pop();
    Run(60);

    engine::GameObject* bot = scene().CreateObject("Autoplay");
    bot->AddComponent<Autopilot>();
    auto* session = bot->AddComponent<AutoplaySession>();
    session->levels = 2;
    for (int frame = 0; frame < 60 * 600 && !session->Done(); ++frame)
        engine().Step(1.0f / 60.0f);
    EXPECT_TRUE(session->Done());
    EXPECT_GT(watch->checked, 2000);
    for (const std::string& m : watch->mismatches)
        ADD_FAILURE() << m;
}
