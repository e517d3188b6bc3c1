/*
 * Breaks UTF-8 text into lines and gives each glyph a pen position in the box, with y growing
 * upwards. A first pass records the lines as code point ranges with their widths. A second turns
 * metrics and alignment into a baseline and start x per line, then walks the same ranges again to
 * place the glyphs. Both passes take advances from the same lambda, so measured widths and placed
 * glyphs agree.
 */
#include "engine/ui/TextLayout.h"

#include <cmath>

#include "engine/ui/Font.h"

namespace engine {

namespace {
struct Line {
    size_t begin, end; // code point range, trailing spaces excluded
    float width;
};

bool IsSpace(uint32_t c) { return c == ' ' || c == '\t'; }
} // namespace

TextLayoutResult LayoutText(std::string_view utf8, const TextLayoutSettings& s) {
    TextLayoutResult result;
    const std::vector<uint32_t> cps = DecodeUtf8(utf8);
    const int px = s.pixelSize > 0 ? s.pixelSize : 1;
    // The previous code point is passed only within a line. A line's first glyph gets 0, so its
    // advance does not depend on what ended the line before.
    auto advance = [&](size_t i, size_t lineBegin) {
        uint32_t prev = i > lineBegin ? cps[i - 1] : 0;
        return static_cast<float>(Fonts::Advance(cps[i], prev, px, s.bold));
    };

    // Break into lines.
    std::vector<Line> lines;
    size_t begin = 0;
    // The <= lets empty text through once, which gives it one empty line and so the height of one
    // line.
    while (begin <= cps.size()) {
        size_t i = begin;
        float width = 0;
        size_t lastBreak = SIZE_MAX; // index of the space that ends the last whole word
        float widthAtBreak = 0;
        bool ended = false;
        for (; i < cps.size(); ++i) {
            uint32_t c = cps[i];
            if (c == '\n') {
                ended = true;
                break;
            }
            float a = advance(i, begin);
            // Spaces do not trigger a break; they may hang over the edge. i > begin keeps at least
            // one glyph on a line, so a box narrower than a glyph still makes progress. With
            // advances of 10 in a box of 25, the third glyph would reach 30, so the line ends
            // after two, 20 wide.
            if (s.wrap && !IsSpace(c) && width + a > s.width + 0.01f && i > begin) {
                if (lastBreak != SIZE_MAX) {
                    lines.push_back({begin, lastBreak, widthAtBreak});
                    begin = lastBreak;
                    while (begin < cps.size() && IsSpace(cps[begin])) ++begin;
                } else { // a word longer than the box: break inside it
                    lines.push_back({begin, i, width});
                    begin = i;
                }
                goto next_line;
            }
            // Only the first space of a run is recorded, so the width kept for the break leaves
            // out the whole run.
            if (IsSpace(c) && (i == begin || !IsSpace(cps[i - 1]))) {
                lastBreak = i;
                widthAtBreak = width;
            }
            width += a;
        }
        {
            // The rest of the paragraph fits.
            size_t end = i;
            float w = width;
            while (end > begin && IsSpace(cps[end - 1])) {
                --end;
                w -= advance(end, begin);
            }
            lines.push_back({begin, end, w});
            if (!ended) break;
            begin = i + 1;
            if (begin == cps.size()) { // a trailing newline opens an empty last line
                lines.push_back({begin, begin, 0});
                break;
            }
        }
    next_line:;
    }

    const FontMetrics m = Fonts::Metrics(px, s.bold);
    const float lineHeight = std::round(m.lineSkip * s.lineSpacing);
    result.lineCount = static_cast<int>(lines.size());
    // The last line needs only its ascent and descent, the others their whole distance.
    result.height = lines.empty() ? 0 : lineHeight * (lines.size() - 1) + (m.ascent - m.descent);
    for (auto& l : lines) result.width = std::max(result.width, l.width);

    // The enum counts row by row, three to a row: MiddleRight is 5, giving column 2 and row 1.
    int col = static_cast<int>(s.alignment) % 3;
    int row = static_cast<int>(s.alignment) / 3;
    float top;
    // The top edge of the text block, measured from the box's bottom. Text 40 high centred in a
    // box of 100 gets top 70 and reaches down to 30.
    if (row == 0) top = s.height;
    else if (row == 1) top = (s.height + result.height) * 0.5f;
    else top = result.height;
    top = std::round(top);

    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& l = lines[li];
        float x = col == 0 ? 0 : col == 1 ? (s.width - l.width) * 0.5f : s.width - l.width;
        x = std::round(x);
        float baseline = top - m.ascent - lineHeight * li;
        for (size_t i = l.begin; i < l.end; ++i) {
            result.glyphs.push_back({cps[i], x, baseline});
            x += advance(i, l.begin);
        }
    }
    return result;
}

} // namespace engine
