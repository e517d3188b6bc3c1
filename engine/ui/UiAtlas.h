#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/TextureStore.h"
#include "engine/render/UiDrawList.h"

namespace engine {

// A part of an atlas page: the page's texture, the part's pixels and its texture coordinates.
struct AtlasRegion {
    TextureId texture = 0;
    int x = 0, y = 0, width = 0, height = 0;
    UiRect uv; // top-left origin, 0..1
};

// Packs small images (glyphs, built-in sprites, a white block) into a few large textures, so most
// of the UI draws with one texture and batches well. Pages are rows of shelves; a full page opens
// the next one.
class UiAtlas {
public:
    static constexpr int PageSize = 1024;

    explicit UiAtlas(TextureStore& store) : m_Store(store) {}

    // Copies a width x height RGBA image in (rows from the top). The one-pixel border around it
    // repeats its edge when `extendEdges`, so filtering never reads a neighbour; else it stays clear.
    AtlasRegion Add(int width, int height, const uint8_t* rgba, bool extendEdges);
    // A small opaque white block: plain coloured quads sample its middle.
    const AtlasRegion& White();
    size_t PageCount() const { return m_Pages.size(); }

private:
    struct Page {
        TextureId texture;
        int shelfY = 0, shelfHeight = 0, x = 0;
    };
    Page* Reserve(int w, int h, int& outX, int& outY);

    TextureStore& m_Store;
    std::vector<Page> m_Pages;
    AtlasRegion m_White;
    bool m_HasWhite = false;
};

} // namespace engine
