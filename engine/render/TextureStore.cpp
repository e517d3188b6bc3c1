/*
 * Keeps CPU images in a map by id and checks sizes before storing them. Create and Replace set
 * whole images; direct edits go through Edit and then Touch, which raises the version.
 */
#include "engine/render/TextureStore.h"

#include <stdexcept>
#include <string>

namespace engine {
namespace {
void CheckSize(int width, int height, const std::vector<uint8_t>& pixels) {
    if (width <= 0 || height <= 0) throw std::invalid_argument("texture size must be positive");
    // The cast makes the product a size_t, not an int: 2 x 3 pixels need 24 bytes. Empty pixels
    // pass, as the callers fill them with zeros.
    if (!pixels.empty() && pixels.size() != static_cast<size_t>(width) * height * 4)
        throw std::invalid_argument("texture pixels do not match its size");
}
} // namespace

TextureId TextureStore::Create(int width, int height, std::vector<uint8_t> pixels) {
    CheckSize(width, height, pixels);
    if (pixels.empty()) pixels.assign(static_cast<size_t>(width) * height * 4, 0);
    TextureId id = m_Next++;
    TextureImage& image = m_Images[id];
    image.width = width;
    image.height = height;
    image.pixels = std::move(pixels);
    return id;
}

const TextureImage* TextureStore::Get(TextureId id) const {
    auto it = m_Images.find(id);
    return it == m_Images.end() ? nullptr : &it->second;
}

TextureImage* TextureStore::Edit(TextureId id) {
    auto it = m_Images.find(id);
    return it == m_Images.end() ? nullptr : &it->second;
}

void TextureStore::Touch(TextureId id) {
    // An unknown id is ignored here, whereas Replace throws.
    if (TextureImage* image = Edit(id)) ++image->version;
}

void TextureStore::Replace(TextureId id, int width, int height, std::vector<uint8_t> pixels) {
    TextureImage* image = Edit(id);
    if (!image) throw std::invalid_argument("unknown texture " + std::to_string(id));
    // Checked before the image is changed, so a bad size throws with the old pixels and version
    // intact.
    CheckSize(width, height, pixels);
    if (pixels.empty()) pixels.assign(static_cast<size_t>(width) * height * 4, 0);
    image->width = width;
    image->height = height;
    image->pixels = std::move(pixels);
    ++image->version;
}

void TextureStore::Release(TextureId id) { m_Images.erase(id); }

} // namespace engine
