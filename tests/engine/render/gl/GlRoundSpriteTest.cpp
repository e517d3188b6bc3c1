// Round sprites drawn by their bands around the centre against the same sprites drawn the older
// ways (by rectangular parts, or a radial fill as a fan over the whole square).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/ui/UiResources.h"
#include "support/GlFixture.h"
#include "support/UiFixture.h"

using namespace engine;
using json = nlohmann::json;

namespace {

// Fixture for drawing sprites in a square window and pricing the UI's triangles, so a test can
// hold both the look and the cost of two ways of drawing against each other.
class GlRoundSpriteTest : public testing_support::GlTest {
protected:
    WindowSettings Window() const override {
        // The rest of the base window's settings stay. With 240 pixels a side, a case of size 0.8
        // covers 192 pixels each way.
        WindowSettings w = GlTest::Window();
        w.width = w.height = 240;
        return w;
    }

    // Screen pixels the UI's triangles cover, a sampled one counted twice: what a software
    // renderer spends on them.
    float UiCost() {
        const UiDrawList& list = engine().uiDrawList();
        const auto& v = list.Vertices();
        float cost = 0;
        // Each batch is read as separate triangles, three vertices at a time.
        for (const UiBatch& batch : list.Batches())
            for (uint32_t i = batch.firstVertex; i + 2 < batch.firstVertex + batch.vertexCount; i += 3) {
                const Vector2 a = v[i].position, b = v[i + 1].position, c = v[i + 2].position;
                // The cross product is twice the triangle's area, so 0.5 gives the plain area and
                // 1 counts it twice. Legs of 10 and 10 cost 50 untextured and 100 textured. The
                // absolute value makes the winding irrelevant.
                cost += (batch.texture ? 1.0f : 0.5f) * std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
            }
        return cost;
    }
};

struct Picture {
    std::vector<uint8_t> pixels;
    float cost = 0;
};

struct Compared {
    // The largest difference in one colour channel, the pixels with any difference, and the bright
    // pixels of the first picture.
    int worst = 0, differing = 0, lit = 0;
};

Compared Compare(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    Compared c;
    // Four bytes make a pixel, and b is read by a's length, so the caller must check first that
    // the sizes match.
    for (size_t i = 0; i < a.size(); i += 4) {
        int d = 0;
        for (int k = 0; k < 3; ++k) d = std::max(d, std::abs(int(a[i + k]) - int(b[i + k])));
        c.worst = std::max(c.worst, d);
        c.differing += d > 0;
        c.lit += a[i] > 128; // the background is dark in red
    }
    return c;
}

} // namespace

// Draws each sprite twice in the same scene, with its bands and with them removed, then compares
// pixels and cost.
TEST_F(GlRoundSpriteTest, ARoundSpriteByItsBandsLooksAsDrawnBeforeWithFewerPixels) {
    using testing_support::UiNode;
    using testing_support::UiRoot;
    struct Case {
        const char* sprite;
        json image; // fields over a simple image
        float size;  // of the window
        // A ratio of 0.5 demands at least half the cost saved, while 1 only forbids costing more.
        float ratio; // of the cost before, at most
    };
    const json filled = {{"imageType", 2}, {"fillMethod", 2}};
    auto fill = [&](float amount, int origin, bool clockwise) {
        json f = filled;
        f.update({{"fillAmount", amount}, {"fillOrigin", origin}, {"fillClockwise", clockwise}});
        return f;
    };
    const Case cases[] = {
        {"UI/Circle", json::object(), 0.8f, 0.9f},
        {"UI/Circle", json::object(), 0.537f, 0.9f},
        {"UI/Circle", json::object(), 0.3f, 1}, // too small for a plain middle of its own
        {"UI/Ring", json::object(), 0.9f, 0.85f},
        {"UI/RingBold", json::object(), 0.7f, 0.85f},
        {"UI/RingBold", json::object(), 0.45f, 0.85f},
        {"UI/RingBold", fill(0.73f, 2, true), 0.8f, 0.5f},
        {"UI/RingBold", fill(0.25f, 0, false), 0.8f, 0.5f},
        {"UI/RingBold", fill(0.02f, 1, true), 0.8f, 1},
        {"UI/Ring", fill(0.5f, 3, false), 0.9f, 0.5f},
        {"UI/Ring", fill(0.999f, 2, true), 0.6f, 0.5f},
        {"UI/Circle", fill(0.6f, 1, false), 0.7f, 0.6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sprite) + " " + c.image.dump() + " at " + std::to_string(c.size));
        // The alpha of 0.8 exposes overlaps: a pixel blended twice keeps 0.04 of the background
        // instead of 0.2.
        json image = {{"type", "Image"}, {"sprite", c.sprite}, {"color", {1, 0.85, 0.3, 0.8}}};
        image.update(c.image);
        // Anchors alone set the size, as sizeDelta is zero: 0.8 gives 0.1 to 0.9.
        const float lo = 0.5f - 0.5f * c.size, hi = 0.5f + 0.5f * c.size;
        const json camera = {{"name", "Camera"},
                             {"position", {0, 0, -5}},
                             {"components", {{{"type", "Camera"}, {"clearFlags", 1}, {"backgroundColor", {0.1, 0.3, 0.8, 1}}}}}};
        LoadObjects({camera, UiRoot(json::array({UiNode("Picture",
                                                        {{"anchorMin", {lo, lo}}, {"anchorMax", {hi, hi}}, {"sizeDelta", {0, 0}}},
                                                        json::array({image}))}))});
        // The drawing reads this same sprite object, so clearing its bands here changes the next
        // frame.
        auto* s = const_cast<SpriteImage*>(UiResources::Current().GetSprite(c.sprite));
        ASSERT_NE(s, nullptr);
        // Without bands both pictures would be drawn alike and the comparison would prove nothing.
        ASSERT_FALSE(s->round.bands.empty()) << "the sprite is found round";
        // Braces evaluate left to right, so the frame is drawn before its draw list is priced.
        const Picture round{Frame(), UiCost()};
        const RoundParts kept = s->round;
        s->round = {};
        const Picture before{Frame(), UiCost()};
        // Restored before the assertions, because a failing ASSERT leaves the test at once and
        // later cases use the same sprites.
        s->round = kept;
        ASSERT_EQ(round.pixels.size(), before.pixels.size());
        const Compared d = Compare(before.pixels, round.pixels);
        EXPECT_LE(d.worst, 2) << "a band left out a texel that shows, or bands overlap (" << d.differing << " pixels differ)";
        EXPECT_GT(d.lit, 100) << "the sprite is on screen";
        EXPECT_LE(round.cost, before.cost * c.ratio) << "its clear middle and corners are left undrawn";
        engine().scene().Clear();
    }
}
