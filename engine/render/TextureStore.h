#pragma once
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

// Identifies a CPU image in the TextureStore; 0 means "no texture" (plain white).
using TextureId = uint32_t;

// An RGBA image kept on the CPU: 4 bytes per pixel, rows from the top, straight (not premultiplied)
// alpha. `version` grows on every change so a renderer uploads only what changed.
struct TextureImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
    uint32_t version = 1;
    bool smooth = true; // linear filtering; false for pixel-exact sprites
};

// The images the UI draws with (glyph atlases, sprites). The UI creates and edits them here;
// renderers upload them lazily by id and version and drop their copies of released ids.
class TextureStore {
public:
    // A new image of `width` x `height`; `pixels` (width*height*4 bytes) or transparent black.
    TextureId Create(int width, int height, std::vector<uint8_t> pixels = {});
    // The image, or none for an unknown or released id.
    const TextureImage* Get(TextureId id) const;
    // Writable pixels of an image; call Touch() after editing them.
    TextureImage* Edit(TextureId id);
    // Marks an edited image as changed.
    void Touch(TextureId id);
    // Replaces an image's pixels (and size).
    void Replace(TextureId id, int width, int height, std::vector<uint8_t> pixels);
    void Release(TextureId id);
    size_t Count() const { return m_Images.size(); }
    const std::unordered_map<TextureId, TextureImage>& Images() const { return m_Images; }

private:
    std::unordered_map<TextureId, TextureImage> m_Images;
    TextureId m_Next = 1;
};

} // namespace engine
