#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/UiDrawList.h"

namespace engine {

// The parts of an RGBA image (rows from the top) that a draw of it can show: rectangles, as
// fractions of the image with y up, that together hold every texel with any opacity and the texel
// around it that filtering reaches. A large ring, arrow or round badge drawn by these parts alone
// leaves its clear middle and corners undrawn, which on a software renderer is most of its cost.
// Found on a grid of square cells (a sixteenth of the larger side, at least 4 texels), merged
// along each row and then with the rows below that have the same runs. A clear image has no
// parts; one without a clear cell is a single part.
std::vector<UiRect> VisibleParts(int width, int height, const uint8_t* rgba);

// The same parts told apart by how they can be drawn: `plain` where every texel filtering reaches
// is one colour (`color`, that of the first such cell), so a quad of that colour shows exactly what
// sampling would at a fraction of the cost; `sampled` the rest. Together they are VisibleParts.
struct SplitImageParts {
    std::vector<UiRect> sampled, plain;
    UiColor color;
};
SplitImageParts SplitParts(int width, int height, const uint8_t* rgba);

// Whether every texel of the block [x0, x1) x [y0, y1) (rows from the top, clamped to the image)
// has the same RGBA, written to `color`; false for an empty block.
bool PlainBlock(int width, int height, const uint8_t* rgba, int x0, int y0, int x1, int y1, UiColor& color);

} // namespace engine
