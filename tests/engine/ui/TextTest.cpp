/*
 * Lays out one label and checks that Text::Layout reflects the label's current text, font size,
 * box and alignment. Label loads the scene and runs a frame; the tests then change the component
 * directly and call Layout again, with no frame in between.
 */
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "support/UiFixture.h"

using namespace engine;
using nlohmann::json;
using testing_support::UiNode;
using testing_support::UiRoot;
using testing_support::UiTest;

namespace {

// One label in a 600 x 200 box at the reference resolution (one canvas unit a pixel).
class TextTest : public UiTest {
protected:
    // The reference is to a component the scene owns. The tests measure alignment 4 as centred
    // across.
    Text& Label(const std::string& s, int size = 40) {
        LoadObjects(UiRoot(json::array({UiNode(
            "Label", {{"sizeDelta", {600, 200}}},
            json::array({{{"type", "Text"}, {"text", s}, {"fontSize", size}, {"alignment", 4}}}))})));
        Frames(1);
        return *Find("Label")->GetComponent<Text>();
    }
};

} // namespace

TEST_F(TextTest, ALabelFollowsEveryChangeOfItsTextSizeAndBox) {
    Text& label = Label("one two three");
    TextLayoutResult first = label.Layout(1);
    EXPECT_EQ(first.lineCount, 1);
    // Spaces have glyphs too: 3 + 1 + 3 + 1 + 5 = 13.
    EXPECT_EQ(first.glyphs.size(), 13u);

    label.SetText("one two three four five six seven eight nine ten eleven twelve");
    // Kept as a separate result, since its line count is compared after the label changes.
    TextLayoutResult longer = label.Layout(1);
    EXPECT_GT(longer.lineCount, 1); // wrapped at the box's width
    EXPECT_LE(longer.width, 600);

    label.fontSize = 20;
    EXPECT_LT(label.Layout(1).lineCount, longer.lineCount);

    label.rectTransform()->SetSizeDelta({2000, 200});
    EXPECT_EQ(label.Layout(1).lineCount, 1);
    // A window half the size lays the glyphs out at half the pixels.
    EXPECT_NEAR(label.Layout(0.5f).width, label.Layout(1).width / 2, 12);
}

TEST_F(TextTest, AlignmentPlacesTheLinesInTheBox) {
    Text& label = Label("centred", 40);
    TextLayoutResult middle = label.Layout(1);
    ASSERT_FALSE(middle.glyphs.empty());
    float left = middle.glyphs.front().x;
    // The space left over in the 600-wide box; centring makes it equal to the left margin.
    float right = 600 - (left + middle.width);
    EXPECT_NEAR(left, right, 2);
    label.alignment = TextAnchor::UpperLeft;
    EXPECT_NEAR(label.Layout(1).glyphs.front().x, 0, 1e-3f);
    // Baselines grow upwards, so the upper line has the larger one.
    EXPECT_GT(label.Layout(1).glyphs.front().baseline, middle.glyphs.front().baseline);
}
