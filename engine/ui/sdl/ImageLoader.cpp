/*
 * Installs an image reader that loads a file with SDL_image, converts it to RGBA and copies it
 * out. Without SKYACE_HAVE_SDL_IMAGE the function does nothing, so a loader set earlier stays.
 */
#include <SDL.h>

#include <cstring>

#include "engine/ui/UiResources.h"
#include "engine/ui/sdl/TtfFonts.h"

#ifdef SKYACE_HAVE_SDL_IMAGE
#include <SDL_image.h>
#endif

namespace engine {

void InstallImageLoader() {
#ifdef SKYACE_HAVE_SDL_IMAGE
    UiResources::SetImageLoader([](const std::string& file, int& w, int& h, std::vector<uint8_t>& rgba,
                                   std::string& error) {
        SDL_Surface* s = IMG_Load(file.c_str());
        if (!s) {
            error = IMG_GetError();
            return false;
        }
        // RGBA32 means the bytes lie in the order R, G, B, A on either endianness.
        SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(s);
        if (!c) {
            error = SDL_GetError();
            return false;
        }
        w = c->w;
        h = c->h;
        rgba.resize(static_cast<size_t>(w) * h * 4);
        // Copied row by row because a surface's pitch may be larger than w * 4.
        for (int y = 0; y < h; ++y)
            std::memcpy(&rgba[static_cast<size_t>(y) * w * 4], static_cast<uint8_t*>(c->pixels) + y * c->pitch,
                        static_cast<size_t>(w) * 4);
        SDL_FreeSurface(c);
        return true;
    });
#endif
}

} // namespace engine
