#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/math/Math.h"
#include "engine/ui/RoundParts.h"
#include "engine/ui/UiAtlas.h"

namespace engine {

class TextureStore;

// An image the UI draws: where it lies in a texture, its size in pixels, for nine-slicing the
// widths of its fixed borders (left, bottom, right, top), and the parts of it that are not clear
// (fractions of it, y up; see VisibleParts).
struct SpriteImage {
    AtlasRegion region;
    Vector2 size{0, 0};
    Vector4 border{0, 0, 0, 0};
    std::vector<UiRect> visibleParts{{0, 0, 1, 1}};
    // The visible parts told apart (see SplitParts): where the image is one plain colour, drawn as
    // quads of that colour without sampling it, and the rest.
    std::vector<UiRect> plainParts, sampledParts{{0, 0, 1, 1}};
    UiColor plainColor;
    // A round image as rings around its centre (see RoundParts), plain ones in plainColor.
    RoundParts round;
    // Sliced: the middle between the borders (and the texel around it) is one plain colour.
    bool plainCentre = false;
    UiColor centreColor;
    // Sliced with a plain middle: how deep each border (left, bottom, right, top; texels from the
    // middle's side) is of the middle's colour too, with the texel around it.
    Vector4 plainBorder{0, 0, 0, 0};
    // White, opaque at the image's edge and fading to clear at the border's inner side, with the
    // square of the distance left (the nearer edge counts): a sliced draw can make it of plain
    // graded colour instead of sampling it.
    bool edgeFade = false;
};

// A glyph placed in the atlas.
struct AtlasGlyph {
    AtlasRegion region;
    int left = 0, top = 0;
};

// Reads an image file into RGBA pixels (rows from the top); false with a reason when it cannot.
using ImageLoader = std::function<bool(const std::string& file, int& width, int& height, std::vector<uint8_t>& rgba,
                                       std::string& error)>;

// The UI's images of one engine: the atlas, sprites by resource path and glyphs by size.
//
// Sprite paths: "" is plain white (none); "UI/Circle", "UI/Ring", "UI/RingBold", "UI/Arrow",
// "UI/Rounded" (nine-sliced, 32-pixel corners) and "UI/Vignette" (nine-sliced, opaque at the rim,
// clear from 32 pixels in) are drawn by the engine; any other path names an image file
// assets/resources/<path>.png, read by the installed image loader.
class UiResources {
public:
    UiResources();
    explicit UiResources(TextureStore& store);
    // The running engine's.
    static UiResources& Current();

    UiAtlas& atlas() { return m_Atlas; }
    // None for "" and for a path that cannot be read (reported once).
    const SpriteImage* GetSprite(const std::string& path);
    // None for a glyph with no pixels (a space) or without a font rasteriser.
    const AtlasGlyph* GetGlyph(uint32_t codepoint, int pixelSize, bool bold);

    static void SetImageLoader(ImageLoader loader);
    static bool HasImageLoader();

private:
    std::unique_ptr<SpriteImage> Builtin(const std::string& path);
    std::unique_ptr<SpriteImage> FromFile(const std::string& path);
    std::unique_ptr<SpriteImage> FromPixels(int w, int h, const std::vector<uint8_t>& rgba, Vector4 border);

    TextureStore& m_Store;
    UiAtlas m_Atlas;
    std::map<std::string, std::unique_ptr<SpriteImage>> m_Sprites; // null: failed
    std::map<std::tuple<uint32_t, int, bool>, std::unique_ptr<AtlasGlyph>> m_Glyphs;
};

} // namespace engine
