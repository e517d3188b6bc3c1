/*
 * Converts between RGBA byte buffers and PNG files by way of temporary SDL surfaces; failures come
 * back through the return value and the optional error text.
 */
#include "engine/platform/sdl/SdlImage.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace engine {

bool SavePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba, std::string* error) {
    // The buffer must hold four bytes per pixel, so a 2 by 3 image needs 24.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
        if (error) *error = "no image to save";
        return false;
    }
    // The surface borrows the pixels without copying them, so `rgba` must outlive it, and freeing
    // it leaves them alone.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), width, height, 32,
                                                        width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        if (error) *error = SDL_GetError();
        return false;
    }
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok && error) *error = IMG_GetError();
    SDL_FreeSurface(s);
    return ok;
}

std::optional<TextureImage> LoadPng(const std::string& path, std::string* error) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        if (error) *error = IMG_GetError();
        return std::nullopt;
    }
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!s) {
        if (error) *error = SDL_GetError();
        return std::nullopt;
    }
    TextureImage image;
    image.width = s->w;
    image.height = s->h;
    image.pixels.resize(static_cast<size_t>(s->w) * s->h * 4);
    SDL_LockSurface(s);
    // SDL may pad its rows, making the pitch larger than width times four. Copying row by row
    // drops the padding.
    for (int y = 0; y < s->h; ++y)
        std::memcpy(image.pixels.data() + static_cast<size_t>(y) * s->w * 4,
                    static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch,
                    static_cast<size_t>(s->w) * 4);
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return image;
}

} // namespace engine
