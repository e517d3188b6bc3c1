#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "support/UiFixture.h"

using namespace engine;
using nlohmann::json;
using testing_support::UiNode;
using testing_support::UiRoot;
using testing_support::UiTest;

namespace {

// Moves its picture to where the frame's LateUpdate said, but only before a frame is drawn, as the
// aircraft markers do.
class Placer : public Component {
    SKY_TYPE(Placer, Component)
public:
    Vector2 next{0};    // where the next frame sends the picture
    Vector2 decided{0}; // what the frame's LateUpdate took from `next`
    int placed = 0;
    void OnEnable() override { Engine::Current().onBeforeDraw().Add(this, &Placer::Place); }
    void OnDisable() override { Engine::Current().onBeforeDraw().Remove(this, &Placer::Place); }
    void LateUpdate() override { decided = next; }
    void Place() {
        ++placed;
        GetComponent<RectTransform>()->SetAnchoredPosition(decided);
    }
};

class BeforeDrawTest : public UiTest {
protected:
    void SetUp() override {
        drawUi = m_DrawUi;
        UiTest::SetUp();
        LoadObjects(UiRoot(json::array({UiNode("Picture", {{"sizeDelta", {100, 100}}},
                                              json::array({{{"type", "Image"}}}))})));
        placer = Find("Picture")->AddComponent<Placer>();
    }
    // The middle of what the frame drew, from the screen's centre, in pixels.
    Vector2 DrawnCentre() {
        const auto& v = DrawList().Vertices();
        Vector2 sum(0);
        for (const auto& vertex : v) sum += vertex.position;
        return v.empty() ? Vector2(-1e6f) : sum / static_cast<float>(v.size()) - engine().input().screenSize * 0.5f;
    }
    bool m_DrawUi = true;
    Placer* placer = nullptr;
};

class DrawnRun : public BeforeDrawTest {};
class RunDrawingNothing : public BeforeDrawTest {
protected:
    void SetUp() override {
        m_DrawUi = false;
        BeforeDrawTest::SetUp();
    }
};

} // namespace

// Once a frame, after the frame's own steps and before its draw list: the picture is drawn where this
// frame's LateUpdate decided, not the last frame's.
TEST_F(DrawnRun, WhatPlacesTheDrawnRunsOnceAFrameBetweenTheStepsAndTheDrawList) {
    Frames(1);
    const int before = placer->placed;
    EXPECT_EQ(before, 1);
    placer->next = {200, -300};
    Frames(1);
    EXPECT_EQ(placer->placed, before + 1);
    const float scale = Find("Picture")->transform().lossyScale().x;
    const Vector2 drawn = DrawnCentre();
    EXPECT_NEAR(drawn.x, 200 * scale, 0.5f);
    EXPECT_NEAR(drawn.y, -300 * scale, 0.5f);
    Frames(3);
    EXPECT_EQ(placer->placed, before + 4);
}

TEST_F(RunDrawingNothing, SkipsWhatOnlyPlacesTheDrawnUntilSomeoneAsks) {
    placer->next = {200, -300};
    Frames(5);
    EXPECT_EQ(placer->placed, 0);
    EXPECT_EQ(Find("Picture")->GetComponent<RectTransform>()->anchoredPosition, Vector2(0));
    engine().PrepareDraw();
    EXPECT_EQ(placer->placed, 1);
    EXPECT_EQ(Find("Picture")->GetComponent<RectTransform>()->anchoredPosition, Vector2(200, -300));
}

// A receiver that goes takes its handler with it: asking afterwards reaches nothing freed.
TEST_F(RunDrawingNothing, AReceiverThatWentTakesItsHandlerWithIt) {
    engine().PrepareDraw();
    EXPECT_FALSE(engine().onBeforeDraw().Empty());
    Destroy(&placer->gameObject());
    Frames(1);
    EXPECT_TRUE(engine().onBeforeDraw().Empty());
    engine().PrepareDraw();
}
