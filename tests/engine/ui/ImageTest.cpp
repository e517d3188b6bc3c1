/*
 * Loads pictures holding an Image, runs frames and checks what lands in the UI draw list: the
 * area, position, texture coordinates, colour and batches of its triangles. The MakeImage helper
 * builds a 400 x 400 picture centred on a 1080 x 1920 screen, so it spans 340..740 by 760..1160,
 * and the numbers in many checks rest on that square. Frames must run before the list is read,
 * because that is when it is filled. Vertices form a plain triangle list, six to a quad.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/ui/Image.h"
#include "engine/ui/UiResources.h"
#include "support/UiFixture.h"

using namespace engine;
using nlohmann::json;
using testing_support::UiNode;
using testing_support::UiRoot;
using testing_support::UiTest;

namespace {

class ImageTest : public UiTest {
protected:
    // The given fields are laid over the bare Image, so a test names only what it cares about and
    // the rest keep their defaults. The pointer is good only while the loaded scene lives, that is
    // until the next Restart or Clear.
    Image* MakeImage(json fields) {
        json image = {{"type", "Image"}};
        for (auto& [k, v] : fields.items()) image[k] = v;
        LoadObjects(UiRoot(json::array({UiNode("Picture", {{"sizeDelta", {400, 400}}}, json::array({image}))})));
        return Find("Picture")->GetComponent<Image>();
    }
    // The centre of the drawn triangles, relative to the picture's centre (540, 960), by area.
    Vector2 DrawnCentroid() const {
        const auto& v = m_Engine->uiDrawList().Vertices();
        Vector2 sum(0);
        float area = 0;
        // Three vertices in a row make one triangle. Comparing i + 2 with the size also copes with
        // an empty list, where size() - 2 would wrap round.
        for (size_t i = 0; i + 2 < v.size(); i += 3) {
            Vector2 a = v[i].position, b = v[i + 1].position, c = v[i + 2].position;
            // Half the cross product of two sides; the absolute value makes the winding order
            // irrelevant.
            float t = std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
            // Each triangle's own centre counts by its area, so the way a shape is cut into
            // triangles does not move the result.
            sum += (a + b + c) / 3.0f * t;
            area += t;
        }
        // With nothing drawn there is no centre to divide out; zero is what the "empty" case
        // expects on both axes.
        return area > 0 ? sum / area - Vector2(540, 960) : Vector2(0);
    }
};

} // namespace

TEST_F(ImageTest, FillAmountsCoverTheRightPart) {
    struct Case {
        const char* what;
        int method, origin;
        bool clockwise;
        float amount;
        // Share of the 400 x 400 square that should be covered. It is not read for the 1/16 case,
        // whose share is computed in the loop.
        float areaFraction;
        Vector2 centroidSign; // -1, 0 or +1 per axis
    };
    // The meaning of the origin depends on the method: for a horizontal fill (0) 0 is left and 1
    // right, for the vertical one (1) 1 is the top, for the radial one (2) 0 to 3 are bottom,
    // right, top and left. A clockwise quarter from the top sweeps the upper right square, whose
    // centre is (100, 100), hence the signs {1, 1}.
    const Case cases[] = {
        {"horizontal from the left", 0, 0, true, 0.25f, 0.25f, {-1, 0}},
        {"horizontal from the right", 0, 1, true, 0.25f, 0.25f, {1, 0}},
        {"vertical from the top", 1, 1, true, 0.5f, 0.5f, {0, 1}},
        {"empty", 0, 0, true, 0.0f, 0.0f, {0, 0}},
        {"full radial", 2, 2, true, 1.0f, 1.0f, {0, 0}},
        {"radial quarter from the top, clockwise", 2, 2, true, 0.25f, 0.25f, {1, 1}},
        {"radial quarter from the top, counter-clockwise", 2, 2, false, 0.25f, 0.25f, {-1, 1}},
        {"radial eighth from the bottom, clockwise: to the lower-left corner", 2, 0, true, 0.125f, 0.125f, {-1, -1}},
        {"radial half from the left, clockwise: the top half", 2, 3, true, 0.5f, 0.5f, {0, 1}},
        {"radial three quarters from the right, clockwise: all but the top-right", 2, 1, true, 0.75f, 0.75f, {-1, -1}},
        {"radial 1/16 crosses no corner", 2, 2, true, 0.0625f, 0, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        MakeImage({{"imageType", 2}, {"fillMethod", c.method}, {"fillOrigin", c.origin},
                   {"fillClockwise", c.clockwise}, {"fillAmount", c.amount}});
        Frames(1);
        // 1/16 of a turn from the top is a triangle of 200 x tan(22.5) x 200 / 2 out of 400 x 400.
        float expected = c.amount == 0.0625f ? 200.0f * std::tan(22.5f * math::Deg2Rad) * 200.0f / 2 / 160000.0f
                                             : c.areaFraction;
        // For 1/16 the expected share is about 8284 / 160000 = 0.052 rather than 0.0625, since
        // equal angles do not cut equal areas from a square. That case is picked by comparing
        // floats exactly, which works because 1/16 has an exact binary form.
        EXPECT_NEAR(DrawnArea() / (400.0f * 400.0f), expected, 1e-3f);
        Vector2 centroid = DrawnCentroid();
        for (int axis = 0; axis < 2; ++axis) {
            float s = c.centroidSign[axis];
            // Multiplying by the sign lets one comparison serve both directions. The margin of 10
            // is met even by the slimmest case: the 1/16 triangle reaches 82.8 units sideways, so
            // its centre lies 27.6 to the right.
            if (s == 0) EXPECT_NEAR(centroid[axis], 0, 0.5f) << "axis " << axis;
            else EXPECT_GT(centroid[axis] * s, 10) << "axis " << axis;
        }
    }
}

// A partial fill must crop the sprite, not squeeze it: the right edge of the shape and the right
// edge of the texture coordinates both stop at 0.3 of the way. In x that is 340 + 120 = 460.
TEST_F(ImageTest, AHorizontalFillShowsTheSamePartOfTheSprite) {
    Image* image = MakeImage({{"sprite", "UI/Circle"}, {"imageType", 2}, {"fillAmount", 0.3f}});
    Frames(1);
    const SpriteImage* sprite = UiResources::Current().GetSprite("UI/Circle");
    ASSERT_NE(sprite, nullptr);
    const auto& v = DrawList().Vertices();
    ASSERT_FALSE(v.empty());
    float maxX = 0, maxU = 0;
    for (auto& p : v) {
        maxX = std::max(maxX, p.position.x);
        maxU = std::max(maxU, p.uv.x);
    }
    EXPECT_NEAR(maxX, 340 + 0.3f * 400, 1e-3f);
    EXPECT_NEAR(maxU, sprite->region.uv.x + 0.3f * sprite->region.uv.width, 1e-6f);
    const auto& batches = DrawList().Batches();
    // One batch with the sprite's texture is enough, so parts drawn without it do not fail the
    // check.
    EXPECT_TRUE(std::any_of(batches.begin(), batches.end(),
                            [&](const UiBatch& b) { return b.texture == sprite->region.texture; }))
        << "its edge sampled from the sprite";
    image->SetFillAmount(2); // clamped
    EXPECT_FLOAT_EQ(image->fillAmount, 1);
}

TEST_F(ImageTest, PlainImagesTextAndBuiltInSpritesShareOneTexture) {
    LoadObjects(UiRoot(json::array({
        UiNode("A", {{"sizeDelta", {100, 100}}}, json::array({{{"type", "Image"}}})),
        UiNode("B", {{"sizeDelta", {100, 100}}}, json::array({{{"type", "Image"}, {"sprite", "UI/Rounded"}, {"imageType", 1}}})),
        UiNode("C", {{"sizeDelta", {60, 60}}}, json::array({{{"type", "Image"}, {"sprite", "UI/Ring"}}})),
    })));
    Frames(1);
    // A batch carries a single texture, so three images in one batch can only come from a shared
    // one.
    EXPECT_EQ(DrawList().Batches().size(), 1u);
    // A nine-sliced sprite is nine quads; the others one each (the ring is too small to split).
    EXPECT_EQ(DrawList().Vertices().size(), 6u * (1 + 9 + 1));
}

// The corner's width on screen is compared with the sprite's border, and its width in the texture
// with the same border as a fraction of the sprite, scaled to the sprite's region. The check
// relies on the lower-left quad being emitted first, starting with its bottom edge.
TEST_F(ImageTest, ANineSlicedImageKeepsItsCornersAtAnySize) {
    MakeImage({{"sprite", "UI/Rounded"}, {"imageType", 1}});
    Frames(1);
    const SpriteImage* s = UiResources::Current().GetSprite("UI/Rounded");
    ASSERT_NE(s, nullptr);
    // The lower-left corner quad: 32 units wide on a 400-unit image, showing the sprite's corner.
    const auto& v = DrawList().Vertices();
    EXPECT_NEAR(v[1].position.x - v[0].position.x, s->border.x, 1e-3f);
    EXPECT_NEAR(v[1].uv.x - v[0].uv.x, s->border.x / s->size.x * s->region.uv.width, 1e-6f);
}

TEST_F(ImageTest, AnUnreadableSpriteIsDrawnPlainAndReportedOnce) {
    // The capture has to exist before the image is loaded, or a message logged while loading would
    // be missed.
    testing_support::LogCapture log;
    MakeImage({{"sprite", "Icons/Nothing"}});
    // Several frames are run so that a report repeated per frame would show up as a count above
    // one.
    Frames(3);
    EXPECT_EQ(DrawList().Vertices().size(), 6u);
    EXPECT_EQ(log.Count("Icons/Nothing"), 1u);
}

TEST_F(ImageTest, ALargeRingIsDrawnByItsVisiblePartsAndASmallOneAsOneQuad) {
    struct Case {
        const char* what;
        float size;
        bool split;
    };
    const Case cases[] = {{"large", 400, true}, {"small", 50, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        LoadObjects(UiRoot(json::array({UiNode("Ring", {{"sizeDelta", {c.size, c.size}}},
                                               json::array({{{"type", "Image"}, {"sprite", "UI/RingBold"}}}))})));
        Frames(1);
        const auto& v = DrawList().Vertices();
        ASSERT_FALSE(v.empty());
        // The bounds start from a real vertex rather than zero, which would stretch the box to the
        // screen's corner.
        float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
        for (auto& p : v) {
            x0 = std::min(x0, p.position.x), x1 = std::max(x1, p.position.x);
            y0 = std::min(y0, p.position.y), y1 = std::max(y1, p.position.y);
        }
        EXPECT_NEAR(x1 - x0, c.size, 1e-3f) << "the parts still reach the ring's outer edge";
        EXPECT_NEAR(y1 - y0, c.size, 1e-3f);
        const float whole = c.size * c.size;
        // A disc touching the four sides covers about 0.785 of its square, so dropping the corners
        // alone would not get below 0.7; part of the clear middle must be gone too.
        if (c.split) EXPECT_LT(DrawnArea(), 0.7f * whole) << "the ring's clear middle and corners are left out";
        else EXPECT_EQ(v.size(), 6u);
    }
}

TEST_F(ImageTest, ALargePanelDrawsItsMiddleAndTheBordersBesideItPlainAndOnlyItsRimSampled) {
    MakeImage({{"sprite", "UI/Rounded"}, {"imageType", 1}});
    Frames(1);
    const SpriteImage* s = UiResources::Current().GetSprite("UI/Rounded");
    ASSERT_NE(s, nullptr);
    const UiDrawList& list = DrawList();
    float plain = 0, sampled = 0;
    // Area is summed per batch because the texture belongs to the batch, not the vertex; a texture
    // of 0 means plain colour.
    for (const UiBatch& b : list.Batches())
        for (uint32_t i = b.firstVertex; i + 2 < b.firstVertex + b.vertexCount; i += 3) {
            const Vector2 a = list.Vertices()[i].position, p = list.Vertices()[i + 1].position,
                          c = list.Vertices()[i + 2].position;
            (b.texture ? sampled : plain) += 0.5f * std::abs((p.x - a.x) * (c.y - a.y) - (c.x - a.x) * (p.y - a.y));
        }
    // With a border of 32 the middle is 336 x 336 = 112896, the corners 4096 and the edges 43008.
    // The plain area must then exceed about 147302 and the sampled area stay between 4096 and
    // about 12698. The border's x width is used for both axes.
    const float border = s->border.x, middle = (400 - 2 * border) * (400 - 2 * border);
    const float corners = 4 * border * border, edges = 400 * 400 - middle - corners;
    // An overlap would push the sum above 160000 and a gap would pull it below.
    EXPECT_NEAR(plain + sampled, 400 * 400, 1) << "the pieces cover the panel once";
    EXPECT_GT(plain, middle + 0.8f * edges) << "the borders beside the middle are of its colour";
    EXPECT_LT(sampled, corners + 0.2f * edges) << "the corners and the soft rim are sampled";
    EXPECT_GT(sampled, corners) << "the rim's soft edge is sampled";
}

TEST_F(ImageTest, AnEdgeFadeIsDrawnInPlainColourFromOpaqueAtTheRimToClearInside) {
    MakeImage({{"sprite", "UI/Vignette"}, {"imageType", 1}, {"fillCenter", false}, {"color", {1, 0, 0, 0.5}}});
    Frames(1);
    const SpriteImage* s = UiResources::Current().GetSprite("UI/Vignette");
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(s->edgeFade);
    ASSERT_FALSE(DrawList().Batches().empty());
    for (const UiBatch& b : DrawList().Batches()) EXPECT_EQ(b.texture, 0u) << "no image is sampled";
    // The picture spans 340..740 x 760..1160; the fade reaches the border's width in.
    const float rim = s->border.x, x0 = 340, x1 = 740;
    int outer = 0, inner = 0;
    for (const UiVertex& v : DrawList().Vertices()) {
        EXPECT_EQ(v.color.r, 255);
        EXPECT_EQ(v.color.g, 0);
        // Distance from the vertex to the nearest side of the picture: 0 on the rim, growing
        // inward.
        const float edge = std::min({v.position.x - x0, x1 - v.position.x, v.position.y - 760, 1160 - v.position.y});
        ASSERT_GE(edge, -1e-3f);
        ASSERT_LE(edge, rim + 1e-3f) << "the clear middle is left undrawn";
        // The opacity falls with the square of the remaining distance: 127.5 at the rim, about 32
        // halfway in and 0 at the border's inner edge.
        const float left = 1 - edge / rim;
        EXPECT_NEAR(v.color.a, 127.5f * left * left, 1.0f) << "at " << edge << " units in";
        // Counting vertices at both ends of the fade makes sure the loop really saw its opaque and
        // its clear edge, and did not pass on an empty list.
        outer += edge < 1e-3f;
        inner += edge > rim - 1e-3f;
    }
    EXPECT_GT(outer, 0);
    EXPECT_GT(inner, 0);
    EXPECT_NEAR(DrawnArea(), 400.0f * 400.0f - (400 - 2 * rim) * (400 - 2 * rim), 1.0f)
        << "the rim's frame exactly, with no overlap";
}

TEST_F(ImageTest, AnImageWhoseAlphaRoundsToNothingIsLeftOut) {
    struct Case {
        const char* what;
        float alpha;
        bool drawn;
    };
    // In 8-bit colour 0.0015 x 255 is about 0.38 and rounds to 0, while 1/255 is exactly one step
    // and must still be drawn.
    const Case cases[] = {{"the tail of a fade", 0.0015f, false}, {"one colour step", 1.0f / 255, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        // Both a plain image and an edge fade are tried, so the rule is checked for each of these
        // two ways of drawing.
        for (json fields : {json{{"color", {1, 1, 1, c.alpha}}},
                            json{{"sprite", "UI/Vignette"}, {"imageType", 1}, {"color", {1, 1, 1, c.alpha}}}}) {
            MakeImage(fields);
            Frames(1);
            EXPECT_EQ(DrawList().Vertices().empty(), !c.drawn) << fields.dump();
            // Removes this picture so that the next set of fields is drawn alone.
            scene().Clear();
        }
    }
}
