/*
 * Fills a temporary resources folder and checks which names List returns for the root, for a
 * subfolder and for prefixes that must give nothing.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/Resources.h"
#include "engine/platform/Files.h"
#include "support/EngineFixture.h"

namespace {

TEST(ResourcesList, NamesEveryJsonFileByResourcePathSorted) {
    testing_support::TempDir root;
    const std::string res = root.File("resources");
    for (const char* f : {"b/Enemy_1.json", "b/Enemy_0.json", "a.json", "b/c/Deep.json", "b/icon.png", "b/notes.txt"}) {
        std::filesystem::create_directories(std::filesystem::path(res + "/" + f).parent_path());
        engine::files::WriteTextAtomic(res + "/" + f, "{}");
    }
    engine::TypeRegistry types;
    engine::Resources resources(root.path(), types);
    using V = std::vector<std::string>;
    // Byte order puts capitals before lower case, so b/Enemy_0 precedes b/c/Deep; the .png and
    // .txt files are left out.
    EXPECT_EQ(resources.List(), (V{"a", "b/Enemy_0", "b/Enemy_1", "b/c/Deep"}));
    EXPECT_EQ(resources.List("b/c"), (V{"b/c/Deep"}));
    EXPECT_TRUE(resources.List("missing").empty());
    // This path leads back to the very folder that holds the files, yet going through .. must
    // still yield nothing.
    EXPECT_TRUE(resources.List("../resources").empty());
    EXPECT_TRUE(resources.List("/").empty());
}

} // namespace
