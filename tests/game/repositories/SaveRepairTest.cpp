#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "game/repositories/PartsStorage.h"
#include "game/repositories/PlayerStorage.h"
#include "game/repositories/ShopStorage.h"
#include "support/EngineFixture.h"
#include "RepositoryTestSupport.h"

using namespace skyace;
using namespace testing_support;
using nlohmann::json;
using Names = std::vector<std::string>;

namespace {

// Save files that parse but name what the game cannot run with, loaded against a small catalogue.
class SaveRepairTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        json parts = json::array();
        for (const char* name : {"Body_0", "Body_1", "Wing_0", "Wing_1", "Tail_0", "Gun_0", "Color_0", "Color_1",
                                 "Missle_0", "Missle_1"})
            parts.push_back({{"Name", name}});
        catalogue = MakeAsset<PartsStorage>({{"parts", parts}});
        catalogue->Initialize();
    }
    std::string Path(const std::string& file) { return m_DataDir.File(file); }
    void Write(const std::string& file, const std::string& text) { engine::files::WriteTextAtomic(Path(file), text); }
    std::unique_ptr<PlayerStorage> LoadPlayer() {
        auto p = MakeAsset<PlayerStorage>({{"m_Data", {{"Kills", 4}, {"Slots", json::array({"", "", "", ""})}}}});
        p->Initialize();
        return p;
    }
    json Entry(const std::string& name, int current, int max, int price) {
        return {{"Name", name}, {"CurrentCount", current}, {"MaxCount", max}, {"Price", price}};
    }
    std::unique_ptr<ShopStorage> LoadShop() {
        auto s = MakeAsset<ShopStorage>(
            {{"m_Data", json::array({Entry("Body_0", 1, 1, 0), Entry("Body_1", 0, 1, 600), Entry("Missle_0", 2, 8, 100)})}});
        s->Initialize();
        return s;
    }
    // The error lines about `file`, without the line that says where the original was kept.
    static std::vector<std::string> ErrorsAbout(const LogCapture& log, const std::string& file) {
        std::vector<std::string> out;
        for (auto& [level, line] : log.lines)
            if (level == engine::LogLevel::Error && line.rfind("'" + file + "': ", 0) == 0) out.push_back(line);
        return out;
    }

    std::unique_ptr<PartsStorage> catalogue;
};

TEST_F(SaveRepairTest, AnUnknownOrMisplacedPartTakesTheDefaultsEntryWithOneErrorLine) {
    const struct {
        const char* what;
        std::string text;
        std::string error; // after "'<file>': "
        Names loadout;     // Body, Wings, Tail, Gun, Color, then the slots
    } cases[] = {
        {"unknown body", R"({"Body":"Body_9","Slots":["","","",""]})",
         "field 'Body': the string \"Body_9\" is no Body part of the catalogue; using the default 'Body_0'",
         {"Body_0", "Wing_0", "Tail_0", "Gun_0", "Color_0", "", "", "", ""}},
        {"a body as wings", R"({"Body":"Body_1","Wings":"Body_1","Slots":["","","",""]})",
         "field 'Wings': the string \"Body_1\" is no Wing part of the catalogue; using the default 'Wing_0'",
         {"Body_1", "Wing_0", "Tail_0", "Gun_0", "Color_0", "", "", "", ""}},
        {"empty tail", R"({"Tail":"","Slots":["","","",""]})", "field 'Tail': the string \"\" is no Tail part",
         {"Body_0", "Wing_0", "Tail_0", "Gun_0", "Color_0", "", "", "", ""}},
        {"unknown colour", R"({"Color":"Color_99","Slots":["","","",""]})", "field 'Color': the string \"Color_99\"",
         {"Body_0", "Wing_0", "Tail_0", "Gun_0", "Color_0", "", "", "", ""}},
        {"unknown missile", R"({"Slots":["Missle_9","Missle_1","",""]})",
         "field 'Slots[0]': the string \"Missle_9\" is no missile of the catalogue; using an empty slot",
         {"Body_0", "Wing_0", "Tail_0", "Gun_0", "Color_0", "", "Missle_1", "", ""}},
        {"no slots", R"({"Wings":"Wing_1"})", "field 'Slots': missing; using the default 4 slots",
         {"Body_0", "Wing_1", "Tail_0", "Gun_0", "Color_0", "", "", "", ""}},
        {"null slots", R"({"Slots":null})", "field 'Slots': 0 entries, fewer than the 4 missile mounts",
         {"Body_0", "Wing_0", "Tail_0", "Gun_0", "Color_0", "", "", "", ""}},
        {"short slots", R"({"Slots":["Missle_0"]})", "field 'Slots': 1 entries, fewer than the 4 missile mounts",
         {"Body_0", "Wing_0", "Tail_0", "Gun_0", "Color_0", "Missle_0", "", "", ""}},
    };
    const std::string file = Path("PlayerStorage.save");
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Write("PlayerStorage.save", c.text);
        LogCapture log;
        auto player = LoadPlayer();
        const PlayerStorageData& d = player->Data();
        Names loadout = {d.Body(), d.Wings(), d.Tail(), d.Gun(), d.Color()};
        loadout.insert(loadout.end(), d.Slots().begin(), d.Slots().end());
        EXPECT_EQ(loadout, c.loadout);
        const auto errors = ErrorsAbout(log, file);
        ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(log.lines);
        EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
        // The rest of the record is the file's, and the original stays beside it.
        EXPECT_EQ(d.Kills, 4);
        EXPECT_EQ(ReadAll(file + ".corrupt"), c.text);
        EXPECT_EQ(ReadAll(file), c.text);
        for (const std::string& name : player->PartsList()) EXPECT_TRUE(catalogue->Contains(name)) << name;
    }
}

TEST_F(SaveRepairTest, AFileTheGameCanRunWithIsLeftAsItIs) {
    const std::string text = R"({"Kills":9,"Body":"Body_1","Wings":"Wing_1","Color":"Color_1","Slots":["","Missle_0","",""]})";
    Write("PlayerStorage.save", text);
    LogCapture log;
    auto player = LoadPlayer();
    EXPECT_TRUE(ErrorsAbout(log, Path("PlayerStorage.save")).empty());
    EXPECT_FALSE(engine::files::Exists(Path("PlayerStorage.save.corrupt")));
    EXPECT_EQ(player->Data().Body(), "Body_1");
    EXPECT_EQ(player->Data().Slots(), (Names{"", "Missle_0", "", ""}));
}

TEST_F(SaveRepairTest, NewInventoryEntriesReachAnOldSaveAfterItsOwnInTheirOrder) {
    // An older game's file: no Body_1 yet, its own order and counts.
    Write("ShopStorage.save", R"([{"Name":"Missle_0","CurrentCount":5,"MaxCount":8,"Price":100},)"
                              R"({"Name":"Body_0","CurrentCount":1,"MaxCount":1,"Price":0}])");
    LogCapture log;
    auto shop = LoadShop();
    EXPECT_EQ(shop->Data(), (std::vector<ShopPartData>{{"Missle_0", 5, 8, 100}, {"Body_0", 1, 1, 0}, {"Body_1", 0, 1, 600}}));
    const auto errors = ErrorsAbout(log, Path("ShopStorage.save"));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("lacked 1 of the game's entries; added Body_1"), std::string::npos) << errors[0];
    ASSERT_EQ(shop->GetParts("Body").size(), 2u);
    EXPECT_EQ(shop->GetParts("Body")[1]->Name, "Body_1");
}

TEST_F(SaveRepairTest, AnEmptyInventoryIsRestoredWithAnError) {
    for (const char* text : {"[]", "[null]"}) {
        SCOPED_TRACE(text);
        Write("ShopStorage.save", text);
        LogCapture log;
        auto shop = LoadShop();
        std::vector<ShopPartData> expected = shop->DefaultData();
        if (std::string(text) == "[null]") expected.insert(expected.begin(), ShopPartData{});
        EXPECT_EQ(shop->Data(), expected);
        EXPECT_EQ(ErrorsAbout(log, Path("ShopStorage.save")).size(), 1u);
        EXPECT_EQ(ReadAll(Path("ShopStorage.save.corrupt")), text);
        EXPECT_EQ(shop->GetParts("").size(), 3u); // the nameless entry is not for sale
    }
}

TEST_F(SaveRepairTest, AnEntryTheCatalogueNoLongerKnowsStaysInTheFileButNotInTheShop) {
    const std::string retired = R"({"Name":"Body_7","CurrentCount":1,"MaxCount":1,"Price":900})";
    Write("ShopStorage.save", "[" + retired + R"(,{"Name":"Body_0","CurrentCount":1,"MaxCount":1,"Price":0},)"
                              R"({"Name":"Body_1","CurrentCount":0,"MaxCount":1,"Price":600},)"
                              R"({"Name":"Missle_0","CurrentCount":2,"MaxCount":8,"Price":100}])");
    auto shop = LoadShop();
    std::vector<std::string> listed;
    for (ShopPartData* e : shop->GetParts("Body")) listed.push_back(e->Name);
    EXPECT_EQ(listed, (Names{"Body_0", "Body_1"}));
    EXPECT_EQ(shop->GetParts("").size(), 3u);
    shop->Save();
    EXPECT_EQ(ReadAll(Path("ShopStorage.save")).rfind("[" + retired + ",", 0), 0u);
}

TEST_F(SaveRepairTest, CountsAndPricesTheShopCannotWorkWithAreMended) {
    Write("ShopStorage.save", R"([{"Name":"Body_0","CurrentCount":-5},{"Name":"Body_1","CurrentCount":3,"Price":-1},)"
                              R"({"Name":"Missle_0","CurrentCount":-2147483648,"MaxCount":-1}])");
    LogCapture log;
    auto shop = LoadShop();
    EXPECT_EQ(shop->Data(), (std::vector<ShopPartData>{{"Body_0", 0, 1, 0}, {"Body_1", 1, 1, 0}, {"Missle_0", 0, 0, 100}}));
    const auto errors = ErrorsAbout(log, Path("ShopStorage.save"));
    ASSERT_EQ(errors.size(), 5u) << ::testing::PrintToString(errors);
    EXPECT_NE(errors[0].find("field '[0].CurrentCount': -5 is outside 0..1; using 0"), std::string::npos) << errors[0];
    EXPECT_NE(errors[2].find("field '[1].Price': -1 is negative; using 0"), std::string::npos) << errors[2];
}

TEST_F(SaveRepairTest, CountersStopAtTheirLargestValue) {
    Write("PlayerStorage.save", R"({"Kills":2147483647,"TotalDamage":3.4028235e38,"Slots":["","","",""]})");
    auto player = LoadPlayer();
    player->AddKill();
    EXPECT_EQ(player->Data().Kills, std::numeric_limits<int>::max());
    player->AddDamage(3e38f);
    EXPECT_EQ(player->Data().TotalDamage, std::numeric_limits<float>::max());
    player->AddDamage(std::nanf(""));
    player->AddDamage(std::numeric_limits<float>::infinity());
    EXPECT_EQ(player->Data().TotalDamage, std::numeric_limits<float>::max());
    player->Data().Kills = 3;
    player->AddKill();
    player->AddDamage(-1.0f); // not a real hit, but no reason to refuse it
    EXPECT_EQ(player->Data().Kills, 4);
    player->Data().TotalDamage = 2.0f;
    player->AddDamage(0.5f);
    EXPECT_EQ(player->Data().TotalDamage, 2.5f);
}

} // namespace
