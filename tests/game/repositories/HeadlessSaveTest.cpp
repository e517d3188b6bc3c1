#include <gtest/gtest.h>

#include "engine/platform/Files.h"
#include "support/EngineFixture.h"
#include "support/GameProcess.h"

using namespace testing_support;
using nlohmann::ordered_json;

namespace {

// The default record authored with a shipped storage asset, as its save file writes it.
std::string DefaultRecordOf(const std::string& storage) {
    auto text = engine::files::ReadText(std::string(SKYACE_ASSETS_DIR) + "/resources/Storages/" + storage + ".json");
    if (!text) return "<no asset>";
    return ordered_json::parse(*text)["m_Data"].dump();
}

std::string RunHeadless(const TempDir& dir) {
    RunResult r = RunGame("--headless --run-for 1 --seed 5 --assets '" SKYACE_ASSETS_DIR "' --data-dir '" + dir.path() + "'");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return r.output;
}

TEST(HeadlessSave, AFirstRunWritesTheDefaultRecordsAndASecondRunLoadsThem) {
    TempDir dir;
    const std::string first = RunHeadless(dir);
    for (const char* storage : {"MoneyStorage", "ShopStorage", "PlayerStorage"}) {
        const std::string file = dir.File(std::string(storage) + ".save");
        EXPECT_NE(first.find("not exitst " + file), std::string::npos) << storage;
        EXPECT_EQ(engine::files::ReadText(file).value_or("<missing>"), DefaultRecordOf(storage)) << storage;
    }
    EXPECT_EQ(first.find("data error"), std::string::npos) << first;

    // What the second run saves is what it loaded, not the defaults again.
    const std::string money = R"({"SoftMoney":777,"HardMoney":1})";
    const std::string player = R"({"BaseLevel":0,"Kills":9,"TotalDamage":31.5,"Body":"Body_1","Wings":"Wing_2",)"
                               R"("Tail":"Tail_0","Gun":"Gun_0","Color":"Color_3","Slots":["Missle_0","","","Missle_1"]})";
    engine::files::WriteTextAtomic(dir.File("MoneyStorage.save"), money);
    engine::files::WriteTextAtomic(dir.File("PlayerStorage.save"), player);
    const std::string shop = engine::files::ReadText(dir.File("ShopStorage.save")).value_or("");

    const std::string second = RunHeadless(dir);
    EXPECT_EQ(second.find("not exitst"), std::string::npos) << second;
    for (const char* storage : {"MoneyStorage", "ShopStorage", "PlayerStorage"})
        EXPECT_NE(second.find("'" + dir.File(std::string(storage) + ".save") + "' loaded."), std::string::npos);
    EXPECT_NE(second.find("Body => Body_1\nWing => Wing_2\nTail => Tail_0\nGun => Gun_0\nSlots => [4]"),
              std::string::npos)
        << second;
    EXPECT_EQ(engine::files::ReadText(dir.File("MoneyStorage.save")).value_or(""), money);
    EXPECT_EQ(engine::files::ReadText(dir.File("PlayerStorage.save")).value_or(""), player);
    EXPECT_EQ(engine::files::ReadText(dir.File("ShopStorage.save")).value_or(""), shop);
}

TEST(HeadlessSave, AnUnreadableSaveIsKeptAsideAndTheGameStartsOnTheDefaults) {
    TempDir dir;
    engine::files::WriteTextAtomic(dir.File("PlayerStorage.save"), R"({"Body":"Body_1",)");
    const std::string out = RunHeadless(dir);
    EXPECT_EQ(engine::files::ReadText(dir.File("PlayerStorage.save.corrupt")).value_or(""), R"({"Body":"Body_1",)");
    EXPECT_EQ(engine::files::ReadText(dir.File("PlayerStorage.save")).value_or(""), DefaultRecordOf("PlayerStorage"));
    EXPECT_NE(out.find("Body => Body_0"), std::string::npos) << out;
}

} // namespace
