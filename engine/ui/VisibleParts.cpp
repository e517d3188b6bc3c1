#include "engine/ui/VisibleParts.h"

#include <algorithm>

namespace engine {

std::vector<UiRect> VisibleParts(int width, int height, const uint8_t* rgba) {
    if (width <= 0 || height <= 0) return {};
    const int cell = std::max(4, (std::max(width, height) + 15) / 16);
    const int columns = (width + cell - 1) / cell, rows = (height + cell - 1) / cell;
    auto opaqueAround = [&](int cx, int cy) {
        // The cell's texels and one more on every side: a sample inside the cell blends those.
        const int x0 = std::max(0, cx * cell - 1), x1 = std::min(width, (cx + 1) * cell + 1);
        const int y0 = std::max(0, cy * cell - 1), y1 = std::min(height, (cy + 1) * cell + 1);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (rgba[(static_cast<size_t>(y) * width + x) * 4 + 3] != 0) return true;
        return false;
    };
    struct Run {
        int x0, x1; // cells
        bool operator==(const Run&) const = default;
    };
    struct Band {
        std::vector<Run> runs;
        int y0, y1; // cell rows, from the top
    };
    std::vector<Band> bands;
    for (int cy = 0; cy < rows; ++cy) {
        std::vector<Run> runs;
        for (int cx = 0; cx < columns; ++cx) {
            if (!opaqueAround(cx, cy)) continue;
            if (!runs.empty() && runs.back().x1 == cx) runs.back().x1 = cx + 1;
            else runs.push_back({cx, cx + 1});
        }
        if (!bands.empty() && bands.back().y1 == cy && bands.back().runs == runs) bands.back().y1 = cy + 1;
        else if (!runs.empty()) bands.push_back({std::move(runs), cy, cy + 1});
    }
    std::vector<UiRect> parts;
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    for (const Band& b : bands) {
        const float top = static_cast<float>(b.y0 * cell), bottom = static_cast<float>(std::min(height, b.y1 * cell));
        for (const Run& r : b.runs) {
            const float left = static_cast<float>(r.x0 * cell), right = static_cast<float>(std::min(width, r.x1 * cell));
            parts.push_back({left / w, 1 - bottom / h, (right - left) / w, (bottom - top) / h});
        }
    }
    return parts;
}

} // namespace engine
