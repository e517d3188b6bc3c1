/*
 * Hands the engine's UI sprites the pixels the browser has already decoded, copied into the
 * caller's vector.
 */
#include "engine/platform/web/WebImages.h"

#include <emscripten.h>

#include <cstdlib>
#include <cstring>

#include "engine/ui/UiResources.h"

namespace engine {

void InstallWebImageLoader() {
    UiResources::SetImageLoader([](const std::string& file, int& w, int& h, std::vector<uint8_t>& rgba,
                                   std::string& error) {
        char* pixels = emscripten_get_preloaded_image_data(file.c_str(), &w, &h);
        if (!pixels) {
            error = "not an image the page has decoded";
            return false;
        }
        rgba.assign(reinterpret_cast<uint8_t*>(pixels), reinterpret_cast<uint8_t*>(pixels) + static_cast<size_t>(w) * h * 4);
        // The caller owns the returned buffer, which was allocated with malloc; the pixels are
        // already copied, four bytes each.
        std::free(pixels);
        return true;
    });
}

} // namespace engine
