#pragma once

namespace engine {

class RectTransform;

// Immediate layout: sizes and places everything under a rectangle now instead of at the next
// frame's pass.
class LayoutRebuilder {
public:
    // Rebuilds every active layout group and size fitter on the rectangle's object and below it,
    // width first, then height, then places every rectangle of the subtree.
    static void ForceRebuildLayoutImmediate(RectTransform& rect);
};

} // namespace engine
