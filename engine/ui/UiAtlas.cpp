/*
 * Packs images into square pages with a shelf allocator. Add asks Reserve for a cell two pixels
 * larger each way, copies the pixels in and returns a region that leaves the border out. Cells are
 * not given back, so a page only fills up.
 */
#include "engine/ui/UiAtlas.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace engine {

UiAtlas::Page* UiAtlas::Reserve(int w, int h, int& outX, int& outY) {
    if (w > PageSize || h > PageSize) return nullptr;
    for (Page& p : m_Pages) {
        // With x at 1000 and w 34 the image would end at 1034, past 1024, so the shelf closes and
        // the next starts at its lower edge.
        if (p.x + w > PageSize) { // next shelf
            p.shelfY += p.shelfHeight;
            p.shelfHeight = 0;
            p.x = 0;
        }
        // The page stays in the list, since a lower image may still fit there later.
        if (p.shelfY + h > PageSize) continue;
        outX = p.x;
        outY = p.shelfY;
        p.x += w;
        p.shelfHeight = std::max(p.shelfHeight, h);
        return &p;
    }
    Page page{m_Store.Create(PageSize, PageSize)};
    m_Pages.push_back(page);
    Page& p = m_Pages.back();
    outX = 0;
    outY = 0;
    p.x = w;
    p.shelfHeight = h;
    // Points into m_Pages, so it holds only until another page is added.
    return &p;
}

AtlasRegion UiAtlas::Add(int width, int height, const uint8_t* rgba, bool extendEdges) {
    const int pad = 1;
    int x0 = 0, y0 = 0;
    // The border leaves room for images of at most 1022 pixels a side.
    Page* page = Reserve(width + 2 * pad, height + 2 * pad, x0, y0);
    if (!page) throw std::invalid_argument("image too large for the UI atlas");
    TextureImage* image = m_Store.Edit(page->texture);
    auto put = [&](int px, int py, const uint8_t* src) {
        std::memcpy(&image->pixels[(static_cast<size_t>(py) * PageSize + px) * 4], src, 4);
    };
    for (int y = -pad; y < height + pad; ++y) {
        for (int x = -pad; x < width + pad; ++x) {
            bool inside = x >= 0 && y >= 0 && x < width && y < height;
            if (!inside && !extendEdges) continue;
            // Border pixels take the nearest image pixel: column -1 reads column 0, column width
            // reads width - 1.
            int sx = std::clamp(x, 0, width - 1), sy = std::clamp(y, 0, height - 1);
            put(x0 + pad + x, y0 + pad + y, rgba + (static_cast<size_t>(sy) * width + sx) * 4);
        }
    }
    m_Store.Touch(page->texture);
    AtlasRegion r;
    r.texture = page->texture;
    r.x = x0 + pad;
    r.y = y0 + pad;
    r.width = width;
    r.height = height;
    const float inv = 1.0f / PageSize;
    r.uv = {r.x * inv, r.y * inv, width * inv, height * inv};
    return r;
}

const AtlasRegion& UiAtlas::White() {
    if (!m_HasWhite) {
        std::vector<uint8_t> white(4 * 4 * 4, 255);
        m_White = Add(4, 4, white.data(), true);
        // Sample the middle only: the same texel for every corner.
        const float inv = 1.0f / PageSize;
        m_White.uv = {(m_White.x + 2) * inv, (m_White.y + 2) * inv, 0, 0};
        m_HasWhite = true;
    }
    return m_White;
}

} // namespace engine
