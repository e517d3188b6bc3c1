/*
 * Checks that templates and object trees nested too deep end in a reported error and not in a
 * stack overflow. The fixture points the engine at a temporary asset folder, so a test writes its
 * files with Put before loading them by path. Trees made in code go straight to BuildObjects,
 * which throws, while TryLoad returns null and logs.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/Resources.h"
#include "support/EngineFixture.h"

using namespace engine;
using testing_support::EngineTest;
using testing_support::LogCapture;
using testing_support::TempDir;
using nlohmann::json;

namespace {

// Templates in a temporary asset folder.
class DeepTemplateTest : public EngineTest {
protected:
    std::string AssetsDir() const override { return m_Assets.path(); }
    void Put(const std::string& path, const std::string& text) { m_Assets.PutResource(path, text); }
    // `levels` objects, each the only child of the one before.
    static json Chain(size_t levels) {
        // The chain grows from the leaf outwards, and the tree so far is moved into each new
        // parent so that it is not copied at every level. Chain(3) wraps the leaf twice; Chain(0)
        // still gives the lone leaf.
        json j = {{"name", "Leaf"}};
        for (size_t i = 1; i < levels; ++i) j = json{{"name", "Node"}, {"children", json::array({std::move(j)})}};
        return j;
    }
    TempDir m_Assets;
};

TEST_F(DeepTemplateTest, ATemplateFileNestedTooDeepIsRefusedWithoutRecursingIntoIt) {
    // Each level of children is three levels of text: 20 000 would overflow every recursive step.
    std::string deep;
    for (int i = 0; i < 20000; ++i) deep += R"({"name":"N","children":[)";
    for (int i = 0; i < 20000; ++i) deep += "]}";
    Put("Deep", deep);
    Put("Brackets", std::string(100000, '[') + std::string(100000, ']'));
    for (const char* path : {"Deep", "Brackets"}) {
        LogCapture log;
        EXPECT_EQ(engine().resources().TryLoad(path), nullptr) << path;
        EXPECT_TRUE(log.ContainsError("nested deeper than 64 levels")) << path;
        // The Deep text has over half a million characters, so a log line under 300 cannot be
        // quoting it.
        for (auto& [level, line] : log.lines) EXPECT_LT(line.size(), 300u) << path;
    }
}

TEST_F(DeepTemplateTest, ObjectsNestDeeperThanTheLimitNowhere) {
    const size_t most = Resources::MAX_OBJECT_DEPTH;
    EXPECT_EQ(engine().resources().BuildObjects(json::array({Chain(most)}), "test").size(), 1u);
    for (size_t levels : {most + 1, size_t{20000}}) {
        try {
            engine().resources().BuildObjects(json::array({Chain(levels)}), "test");
            ADD_FAILURE() << levels << " levels were built";
        } catch (const AssetError& e) {
            EXPECT_NE(std::string(e.what()).find("objects nested deeper than 32 levels"), std::string::npos);
        }
    }
    // Through prefabs: each file is shallow, the tree they make together is not.
    Put("Part", Chain(20).dump());
    Put("Holder", json{{"name", "Holder"}, {"children", json::array({Chain(12)})}}.dump());
    EXPECT_NE(engine().resources().TryLoad("Holder"), nullptr);
    // The leaf sits at level 13 and gets Part's 20 levels below it, so the tree reaches 33, one
    // past the limit.
    json holder = Chain(13);
    json* leaf = &holder;
    while (leaf->contains("children")) leaf = &(*leaf)["children"][0];
    (*leaf)["children"] = json::array({{{"prefab", "Part"}}});
    Put("TooDeep", holder.dump());
    LogCapture log;
    EXPECT_EQ(engine().resources().TryLoad("TooDeep"), nullptr);
    EXPECT_TRUE(log.ContainsError("prefab 'Part' nests objects deeper than 32 levels here"));
}

} // namespace
