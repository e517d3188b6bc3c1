#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/gameplay/ux/MainView.h"
#include "support/UiFixture.h"

using namespace skyace;
using nlohmann::json;
using testing_support::UiNode;

namespace {

// An in-flight view with three kill labels under one parent, two counters and a red overlay.
class MainViewTest : public testing_support::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        json labels = json::array();
        for (int i = 0; i < 3; ++i) {
            json l = UiNode("Label" + std::to_string(i), json::object(), json::array({{{"type", "Text"}}}));
            l["id"] = "label" + std::to_string(i);
            l["active"] = false;
            labels.push_back(l);
        }
        json kills = UiNode("Kills", json::object(), json::array({{{"type", "Text"}}}));
        kills["id"] = "kills";
        json targets = UiNode("Targets", json::object(), json::array({{{"type", "Text"}}}));
        targets["id"] = "targets";
        json damage = UiNode("Damage", json::object(), json::array({{{"type", "Image"}, {"color", "#ff000000"}}}));
        damage["id"] = "damage";
        json view = UiNode("MainView", json::object(),
                           json::array({{{"type", "MainView"},
                                         {"labelKills", {{{"ref", "label0"}}, {{"ref", "label1"}}, {{"ref", "label2"}}}},
                                         {"m_KillsField", {{"ref", "kills"}, {"component", "Text"}}},
                                         {"m_TargetField", {{"ref", "targets"}, {"component", "Text"}}},
                                         {"m_DamageScreen", {{"ref", "damage"}, {"component", "Image"}}}}}),
                           json::array({UiNode("Labels", json::object(), json::array(), labels), kills, targets, damage}));
        LoadObjects(testing_support::UiRoot(json::array({view})));
        Frames(1);
        view_ = Find("MainView")->GetComponent<MainView>();
    }
    std::string Shown() {
        std::string s;
        for (int i = 0; i < 3; ++i)
            if (Find("Labels")->transform().GetChild(i).gameObject().activeSelf()) s += std::to_string(i);
        return s;
    }
    std::string TextOf(const char* name) { return Find(name)->GetComponent<engine::Text>()->text; }
    float Overlay() { return Find("Damage")->GetComponent<engine::Image>()->color.a; }
    MainView* view_ = nullptr;
};

} // namespace

TEST_F(MainViewTest, EachKillShowsItsLabelAndNoneAfterTheLast) {
    view_->ApplyCounters(0, 5);
    EXPECT_EQ(TextOf("Kills"), "0");
    EXPECT_EQ(TextOf("Targets"), "5");
    EXPECT_EQ(Shown(), ""); // the first report leaves the labels alone
    struct Case {
        int kills;
        const char* shown;
    } cases[] = {{1, "0"}, {2, "1"}, {3, "2"}, {4, ""}, {9, ""}};
    for (const Case& c : cases) {
        view_->ApplyCounters(c.kills, 5 - c.kills);
        EXPECT_EQ(Shown(), c.shown) << c.kills;
        EXPECT_EQ(TextOf("Kills"), std::to_string(c.kills));
        EXPECT_TRUE(Find("Labels")->activeSelf());
    }
}

TEST_F(MainViewTest, AHitFlashesByTheArmourLostAndFadesInSixTenths) {
    EXPECT_FLOAT_EQ(Overlay(), 0); // cleared before the first frame
    view_->DamageHandler(25, 100);
    EXPECT_FLOAT_EQ(Overlay(), 0.75f);
    auto& color = Find("Damage")->GetComponent<engine::Image>()->color;
    EXPECT_FLOAT_EQ(color.r, 1); // the authored colour stays
    Frames(10, 0.03f);
    EXPECT_GT(Overlay(), 0);
    Frames(11, 0.03f);
    EXPECT_FLOAT_EQ(Overlay(), 0);
    view_->DamageHandler(1, 1);
    EXPECT_FLOAT_EQ(Overlay(), 0);
}
