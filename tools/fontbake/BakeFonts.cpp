// Writes the layout numbers of the game's fonts (DejaVu Sans regular and bold through SDL2_ttf, as
// the desktop draws them) for every pixel size the browser may ask for.
#include <SDL.h>

#include <fstream>
#include <iostream>

#include "engine/ui/BakedFontTable.h"
#include "engine/ui/sdl/TtfFonts.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: skyace_fontbake OUTPUT\n";
        return 2;
    }
    if (!engine::InstallTtfFonts()) return 1;
    // Printable ASCII and the symbols the game's screens show.
    std::vector<uint32_t> cps;
    for (uint32_t c = 32; c < 127; ++c) cps.push_back(c);
    for (uint32_t c : {0xA0u, 0xB0u, 0xD7u, 0x2022u, 0x2026u, 0x2190u, 0x2192u, 0x25B2u, 0x25B6u, 0x25BCu, 0x2605u,
                       0x2713u, 0xFFFDu})
        cps.push_back(c);
    // Up to the largest text at the largest canvas the page draws (the browser caps its pixel ratio).
    auto table = engine::BakedFontTable::Measure(*engine::Fonts::Rasterizer(), cps, 1, 200);
    std::ofstream out(argv[1], std::ios::binary);
    std::string bytes = table.Serialize();
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::cerr << "cannot write " << argv[1] << "\n";
        return 1;
    }
    std::cout << argv[1] << ": " << bytes.size() << " bytes\n";
    return 0;
}
