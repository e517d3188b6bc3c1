/*
 * Reads a PNG with libpng's simplified interface in two steps: the header, which gives the size to
 * check, then the pixels. The caller's size and pixels are written only after both succeed, so a
 * failure changes nothing but `error`.
 */
#include "engine/ui/png/PngImages.h"

#include <png.h>

#include "engine/ui/UiResources.h"

namespace engine {

bool ReadPngFile(const std::string& file, int& width, int& height, std::vector<uint8_t>& rgba, std::string& error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) {
        error = "cannot read '" + file + "': " + image.message;
        return false;
    }
    // Far beyond any sprite; a file claiming more is refused before its pixels are allocated.
    constexpr png_uint_32 MAX_SIDE = 16384;
    if (image.width > MAX_SIDE || image.height > MAX_SIDE) {
        error = "'" + file + "' is " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                " pixels, more than a sprite may be";
        // Leaving between the two steps must release what the first one allocated.
        png_image_free(&image);
        return false;
    }
    // Must be set before PNG_IMAGE_SIZE, which works from the format: 10 x 10 pixels in RGBA take
    // 400 bytes.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        error = "cannot read '" + file + "': " + image.message;
        png_image_free(&image);
        return false;
    }
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    rgba = std::move(pixels);
    return true;
}

void InstallPngImageLoader() { UiResources::SetImageLoader(ReadPngFile); }

} // namespace engine
