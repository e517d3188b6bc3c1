/*
 * Checks that font measurements baked into a table come back unchanged after being serialized and
 * parsed. The first test measures a real TrueType rasteriser and compares the parsed table with it
 * number by number. The other two use small made-up rasterisers whose metrics are plain arithmetic
 * on the pixel size, so the expected values can be worked out by hand. Data runs from rasteriser
 * to Measure to Serialize to Parse, and FaceAt then picks the face for a size and weight.
 */
#include <gtest/gtest.h>

#include "engine/ui/BakedFontTable.h"
#include "engine/ui/Font.h"
#include "engine/ui/sdl/TtfFonts.h"

using engine::BakedFontTable;

namespace {
// Mixes letters that kern against each other with a space, a symbol and U+10FFFF, the highest code
// point Unicode allows. The test accepts a code point the font has no glyph for, as long as the
// table marks it NoGlyph.
std::vector<uint32_t> Sample() { return {'A', 'V', 'W', 'a', 'o', 'T', '.', ' ', 0x2605, 0x10FFFF}; }

// The table must give the browser the very numbers the desktop lays text out with.
TEST(BakedFontTable, MatchesTheTrueTypeRasteriserAtEverySizeAfterARoundTrip) {
    if (!engine::InstallTtfFonts()) GTEST_SKIP() << "DejaVu Sans is not installed";
    engine::FontRasterizer& ttf = *engine::Fonts::Rasterizer();
    auto measured = BakedFontTable::Measure(ttf, Sample(), 8, 40);
    std::string error;
    auto table = BakedFontTable::Parse(measured.Serialize(), &error);
    ASSERT_TRUE(table) << error;
    // Counts non-zero kerning values, because a table that lost its pairs would still agree with a
    // font that reported none.
    int kerned = 0;
    for (int bold = 0; bold < 2; ++bold)
        for (int px : {8, 13, 24, 40}) {
            SCOPED_TRACE("size " + std::to_string(px) + (bold ? " bold" : ""));
            const auto& face = table->FaceAt(px, bold != 0);
            engine::FontMetrics m = ttf.Metrics(px, bold != 0);
            EXPECT_EQ(face.metrics.ascent, m.ascent);
            EXPECT_EQ(face.metrics.descent, m.descent);
            EXPECT_EQ(face.metrics.lineSkip, m.lineSkip);
            for (uint32_t a : Sample()) {
                engine::GlyphBitmap g;
                bool has = ttf.Glyph(a, px, bold != 0, g);
                int ia = table->IndexOf(a);
                EXPECT_EQ(face.advances[ia], has ? g.advance : BakedFontTable::NoGlyph) << "code point " << a;
                for (uint32_t b : Sample()) {
                    int k = has ? ttf.Kerning(a, b, px, bold != 0) : 0;
                    // Pairs are keyed by glyph index, not by code point, and a pair missing from
                    // the map stands for a kerning of 0.
                    auto it = face.kerning.find({static_cast<uint16_t>(ia), static_cast<uint16_t>(table->IndexOf(b))});
                    int baked = it == face.kerning.end() ? 0 : it->second;
                    // A pair whose right-hand code point has no glyph is not compared, so the
                    // table may leave it out.
                    if (table->IndexOf(b) >= 0 && face.advances[table->IndexOf(b)] != BakedFontTable::NoGlyph) {
                        EXPECT_EQ(baked, k) << a << " " << b;
                    }
                    kerned += baked != 0;
                }
            }
        }
    EXPECT_GT(kerned, 0) << "pairs such as AV kern in DejaVu Sans";
    EXPECT_EQ(table->IndexOf('Z'), -1);
}

TEST(BakedFontTable, SizesOutsideTheRangeUseTheNearestMeasuredOne) {
    struct Fixed : engine::FontRasterizer {
        engine::FontMetrics Metrics(int px, bool) override { return {px, -px / 4, px + 2}; }
        bool Glyph(uint32_t, int px, bool bold, engine::GlyphBitmap& out) override {
            // Integer division matters for the figures below: size 15 gives 7, or 8 in bold, and
            // size 20 in bold gives 11.
            out.advance = px / 2 + (bold ? 1 : 0);
            return true;
        }
    } fixed;
    auto table = BakedFontTable::Measure(fixed, {'x'}, 10, 20);
    int measured = 0;
    // Size 5 lies below the measured range 10 to 20, so the face for 10 answers, and the out
    // parameter tells the caller which size that was.
    EXPECT_EQ(table.FaceAt(5, false, &measured).metrics.ascent, 10);
    EXPECT_EQ(measured, 10);
    EXPECT_EQ(table.FaceAt(99, true, &measured).advances[0], 11);
    EXPECT_EQ(measured, 20);
    EXPECT_EQ(table.FaceAt(15, true).advances[0], 8);
    EXPECT_EQ(table.FaceAt(15, false).advances[0], 7);
}

TEST(BakedFontTable, RefusesBytesThatAreNotAWholeTable) {
    struct Fixed : engine::FontRasterizer {
        engine::FontMetrics Metrics(int px, bool) override { return {px, -2, px + 2}; }
        bool Glyph(uint32_t, int px, bool, engine::GlyphBitmap& out) override {
            out.advance = px;
            return true;
        }
        // Equal neighbours kern, so the table holds the pairs aa and bb and its bytes end with
        // kerning data for the test to damage.
        int Kerning(uint32_t a, uint32_t b, int, bool) override { return a == b ? -1 : 0; }
    } fixed;
    std::string good = BakedFontTable::Measure(fixed, {'a', 'b'}, 4, 6).Serialize();
    ASSERT_TRUE(BakedFontTable::Parse(good));
    std::string kerningOutOfRange = good;
    // Two code points were measured, so the valid glyph indices are 0 and 1, and 9 points past
    // them.
    kerningOutOfRange[kerningOutOfRange.size() - 5] = 9; // the last pair's left glyph index
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"another file", "PNG\x89 not a font table"},
        {"cut short", good.substr(0, good.size() - 3)},
        {"cut in the header", good.substr(0, 12)},
        {"trailing bytes", good + "x"},
        {"a glyph index past the code points", kerningOutOfRange},
    };
    for (auto& [what, bytes] : cases) {
        std::string error;
        EXPECT_FALSE(BakedFontTable::Parse(bytes, &error)) << what;
        // A refusal must also give a reason, not just an empty result.
        EXPECT_FALSE(error.empty()) << what;
    }
}
} // namespace
