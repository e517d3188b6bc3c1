/*
 * Finds the rectangles of an image that are worth drawing. Classify lays a grid over the texels
 * and marks each cell, and Merge turns the cells that a test accepts into rectangles. VisibleParts
 * merges whatever is not clear, while SplitParts merges one grid twice, so its two lists never
 * overlap. Rows count from the top until Merge writes its result, where y is turned to point up.
 */
#include "engine/ui/VisibleParts.h"

#include <algorithm>
#include <cstring>

namespace engine {
namespace {

enum class Cell : uint8_t { Clear, Plain, Sampled };

struct Grid {
    int cell = 4, columns = 0, rows = 0;
    std::vector<Cell> cells;
    UiColor plainColor;
    bool hasPlain = false;
};

// Cells by what the texels a sample inside them blends (theirs and one more on every side) hold.
Grid Classify(int width, int height, const uint8_t* rgba, bool findPlain) {
    Grid g;
    // Rounded up so that no side has more than 16 cells: 100 texels give cells of 115 / 16 = 7 and
    // so 15 columns, the last one partly outside the image.
    g.cell = std::max(4, (std::max(width, height) + 15) / 16);
    g.columns = (width + g.cell - 1) / g.cell, g.rows = (height + g.cell - 1) / g.cell;
    g.cells.assign(static_cast<size_t>(g.columns) * g.rows, Cell::Clear);
    for (int cy = 0; cy < g.rows; ++cy)
        for (int cx = 0; cx < g.columns; ++cx) {
            // One texel more on each side, because filtering at a cell's edge blends its
            // neighbour: with cells of 4, column 1 looks at texels 3 to 8.
            const int x0 = std::max(0, cx * g.cell - 1), x1 = std::min(width, (cx + 1) * g.cell + 1);
            const int y0 = std::max(0, cy * g.cell - 1), y1 = std::min(height, (cy + 1) * g.cell + 1);
            bool shows = false;
            for (int y = y0; y < y1 && !shows; ++y)
                for (int x = x0; x < x1 && !shows; ++x) shows = rgba[(static_cast<size_t>(y) * width + x) * 4 + 3] != 0;
            if (!shows) continue;
            Cell& c = g.cells[static_cast<size_t>(cy) * g.columns + cx];
            c = Cell::Sampled;
            UiColor color;
            // The cell is already marked Sampled, so leaving here keeps that mark for mixed
            // colours.
            if (!findPlain || !PlainBlock(width, height, rgba, x0, y0, x1, y1, color)) continue;
            // The first cell of one colour fixes the plain colour. A later cell of a different
            // single colour stays Sampled, since the result carries just one colour.
            if (!g.hasPlain) g.plainColor = color, g.hasPlain = true;
            if (std::memcmp(&color, &g.plainColor, sizeof color) == 0) c = Cell::Plain;
        }
    return g;
}

// Rectangles over the cells `wanted` accepts: runs along each row, merged with the rows below
// that have the same runs.
template <class Wanted>
std::vector<UiRect> Merge(const Grid& g, int width, int height, Wanted wanted) {
    struct Run {
        int x0, x1; // cells
        bool operator==(const Run&) const = default;
    };
    struct Band {
        std::vector<Run> runs;
        int y0, y1; // cell rows, from the top
    };
    std::vector<Band> bands;
    for (int cy = 0; cy < g.rows; ++cy) {
        std::vector<Run> runs;
        for (int cx = 0; cx < g.columns; ++cx) {
            if (!wanted(g.cells[static_cast<size_t>(cy) * g.columns + cx])) continue;
            if (!runs.empty() && runs.back().x1 == cx) runs.back().x1 = cx + 1;
            else runs.push_back({cx, cx + 1});
        }
        // An empty row adds no band, so the y1 test then fails and equal runs above and below a
        // gap stay separate.
        if (!bands.empty() && bands.back().y1 == cy && bands.back().runs == runs) bands.back().y1 = cy + 1;
        else if (!runs.empty()) bands.push_back({std::move(runs), cy, cy + 1});
    }
    std::vector<UiRect> parts;
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    for (const Band& b : bands) {
        // The last row of cells can reach past the image: 10 texels in cells of 4 make 3 rows
        // ending at 12, cut back to 10.
        const float top = static_cast<float>(b.y0 * g.cell), bottom = static_cast<float>(std::min(height, b.y1 * g.cell));
        for (const Run& r : b.runs) {
            const float left = static_cast<float>(r.x0 * g.cell), right = static_cast<float>(std::min(width, r.x1 * g.cell));
            // The lower edge becomes the origin: rows 0 to 4 of 16 give y = 1 - 4/16 = 0.75 and
            // height 0.25.
            parts.push_back({left / w, 1 - bottom / h, (right - left) / w, (bottom - top) / h});
        }
    }
    return parts;
}

} // namespace

// Compares all four bytes with the block's first texel, so clear texels with different hidden RGB
// do not match. `color` is left untouched when the result is false.
bool PlainBlock(int width, int height, const uint8_t* rgba, int x0, int y0, int x1, int y1, UiColor& color) {
    x0 = std::max(0, x0), y0 = std::max(0, y0), x1 = std::min(width, x1), y1 = std::min(height, y1);
    if (x1 <= x0 || y1 <= y0) return false;
    const uint8_t* first = rgba + (static_cast<size_t>(y0) * width + x0) * 4;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (std::memcmp(rgba + (static_cast<size_t>(y) * width + x) * 4, first, 4) != 0) return false;
    color = UiColor(first[0], first[1], first[2], first[3]);
    return true;
}

std::vector<UiRect> VisibleParts(int width, int height, const uint8_t* rgba) {
    if (width <= 0 || height <= 0) return {};
    const Grid g = Classify(width, height, rgba, false);
    return Merge(g, width, height, [](Cell c) { return c != Cell::Clear; });
}

SplitImageParts SplitParts(int width, int height, const uint8_t* rgba) {
    SplitImageParts parts;
    if (width <= 0 || height <= 0) return parts;
    const Grid g = Classify(width, height, rgba, true);
    parts.sampled = Merge(g, width, height, [](Cell c) { return c == Cell::Sampled; });
    parts.plain = Merge(g, width, height, [](Cell c) { return c == Cell::Plain; });
    // Without a plain cell this is a default UiColor, and `plain` is empty.
    parts.color = g.plainColor;
    return parts;
}

} // namespace engine
