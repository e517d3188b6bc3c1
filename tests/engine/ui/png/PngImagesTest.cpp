#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/platform/sdl/SdlImage.h"
#include "engine/ui/png/PngImages.h"
#include "support/EngineFixture.h"

using namespace engine;
using testing_support::TempDir;

// Headless runs read sprites through libpng alone; what they lay out and hit-test must be what a
// window's reader (SDL_image) gives for the same files, pixel for pixel.
TEST(PngImages, EveryShippedSpriteReadsAsTheWindowsReaderReadsIt) {
    size_t compared = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(SKYACE_ASSETS_DIR)) {
        if (entry.path().extension() != ".png") continue;
        const std::string file = entry.path().string();
        SCOPED_TRACE(file);
        int w = 0, h = 0;
        std::vector<uint8_t> rgba;
        std::string error;
        ASSERT_TRUE(ReadPngFile(file, w, h, rgba, error)) << error;
        auto expected = LoadPng(file, &error);
        ASSERT_TRUE(expected) << error;
        EXPECT_EQ(w, expected->width);
        EXPECT_EQ(h, expected->height);
        EXPECT_TRUE(rgba == expected->pixels);
        ++compared;
    }
    EXPECT_GT(compared, 0u) << "no sprites found under " SKYACE_ASSETS_DIR;
}

TEST(PngImages, AFileThatIsNoReadablePngIsRefusedWithItsName) {
    TempDir dir;
    {
        std::ofstream(dir.File("text.png")) << "not a picture";
        // A sound PNG header claiming 65536 x 65536 pixels, up to where its data would begin.
        const unsigned char huge[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                      0, 1, 0, 0, 0, 1, 0, 0, 8, 6, 0, 0, 0, 0x6c, 0x84, 0x30, 0xe3,
                                      0, 0, 0, 0, 'I', 'D', 'A', 'T', 0x35, 0xaf, 0x06, 0x1e};
        std::ofstream(dir.File("huge.png"), std::ios::binary).write(reinterpret_cast<const char*>(huge), sizeof huge);
    }
    const struct {
        const char* name;
        const char* reason;
    } cases[] = {{"missing.png", "cannot read"}, {"text.png", "cannot read"}, {"huge.png", "more than a sprite"}};
    for (const auto& [name, reason] : cases) {
        SCOPED_TRACE(name);
        int w = -1, h = -1;
        std::vector<uint8_t> rgba{1, 2, 3};
        std::string error;
        EXPECT_FALSE(ReadPngFile(dir.File(name), w, h, rgba, error));
        EXPECT_NE(error.find(name), std::string::npos) << error;
        EXPECT_NE(error.find(reason), std::string::npos) << error;
        EXPECT_EQ(rgba, (std::vector<uint8_t>{1, 2, 3})); // left as it was
    }
}
