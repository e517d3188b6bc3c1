#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>

#include "engine/assets/JsonText.h"
#include "game/repositories/MoneyStorage.h"
#include "game/repositories/PlayerStorage.h"
#include "game/repositories/ShopStorage.h"
#include "game/repositories/StorageRepository.h"
#include "support/EngineFixture.h"
#include "RepositoryTestSupport.h"

using namespace skyace;
using namespace testing_support;
using nlohmann::json;

namespace {

// The three storages of the game on small default records, registered as the root registers them.
class SaveRefusalTest : public EngineTest {
protected:
    void Start() {
        money = MakeAsset<MoneyStorage>({{"m_Data", {{"SoftMoney", 200}}}});
        shop = MakeAsset<ShopStorage>(
            {{"m_Data", json::array({{{"Name", "Body_0"}, {"CurrentCount", 1}, {"MaxCount", 1}, {"Price", 0}}})}});
        player = MakeAsset<PlayerStorage>({{"m_Data", {{"Slots", json::array({"", ""})}}}});
        repository = std::make_unique<StorageRepository>();
        for (engine::DataAsset* s : std::initializer_list<engine::DataAsset*>{money.get(), shop.get(), player.get()})
            repository->m_Storages.push_back(engine::Ref<engine::DataAsset>(s));
        repository->Initialize();
    }
    std::string Path(const std::string& file) { return m_DataDir.File(file); }
    void Write(const std::string& file, const std::string& text) { engine::files::WriteTextAtomic(Path(file), text); }
    bool IsDefault(const std::string& file) {
        if (file == "MoneyStorage.save") return money->Data() == money->DefaultData();
        if (file == "ShopStorage.save") return shop->Data() == shop->DefaultData();
        return player->Data() == player->DefaultData();
    }
    // Every save file is valid JSON of the format and reads back as the live records.
    void ExpectValidFiles() {
        const auto m = money->Data();
        const auto s = shop->Data();
        const auto p = player->Data();
        for (const char* file : {"MoneyStorage.save", "ShopStorage.save", "PlayerStorage.save"})
            EXPECT_NO_THROW(engine::json_text::Parse(ReadAll(Path(file)))) << file;
        Restart();
        LogCapture log;
        Start();
        EXPECT_EQ(money->Data(), m);
        EXPECT_EQ(shop->Data(), s);
        EXPECT_TRUE(player->Data() == p);
        for (auto& [level, line] : log.lines) EXPECT_NE(level, engine::LogLevel::Error) << line;
    }

    std::unique_ptr<MoneyStorage> money;
    std::unique_ptr<ShopStorage> shop;
    std::unique_ptr<PlayerStorage> player;
    std::unique_ptr<StorageRepository> repository;
};

std::string Nested(size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }
std::string ListOf(size_t count, const std::string& entry) {
    std::string s = "[";
    for (size_t i = 0; i < count; ++i) s += (i ? "," : "") + entry;
    return s + "]";
}

TEST_F(SaveRefusalTest, AFileThatCannotBeReadExactlyIsRefusedKeptAsideAndReplacedAtTheNextSave) {
    const struct {
        const char* what;
        const char* file;
        std::string text;
        std::string why; // in the error line, after the file's name
    } cases[] = {
        {"float above int", "MoneyStorage.save", R"({"SoftMoney":1e10})", "field 'SoftMoney': integer out of range"},
        {"whole float above int", "MoneyStorage.save", R"({"SoftMoney":3000000000.0})", "field 'SoftMoney': integer out of range"},
        {"float below int", "MoneyStorage.save", R"({"SoftMoney":-3e9})", "field 'SoftMoney': integer out of range"},
        {"unsigned 2^64-1", "MoneyStorage.save", R"({"HardMoney":18446744073709551615})", "field 'HardMoney': integer out of range"},
        {"unsigned 2^63", "PlayerStorage.save", R"({"Kills":9223372036854775808})", "field 'Kills': integer out of range"},
        {"float overflow", "PlayerStorage.save", R"({"TotalDamage":1e39})", "field 'TotalDamage': number out of range"},
        {"list entry", "ShopStorage.save", R"([{"Name":"Body_0","Price":5e9}])", "field '[0].Price': integer out of range"},
        {"nested 100000 deep", "MoneyStorage.save", Nested(100000), "nested deeper than 64 levels"},
        {"nested inside a field", "PlayerStorage.save", R"({"Slots":)" + Nested(70) + "}", "nested deeper than 64 levels"},
        {"larger than 1 MB", "ShopStorage.save", "[" + std::string(1024 * 1024, ' ') + "]", "more than the 1048576 allowed"},
        {"1001 nulls", "ShopStorage.save", ListOf(1001, "null"), "field '(root)': a list of 1001 entries, more than the 1000 allowed"},
        {"too many slots", "PlayerStorage.save", R"({"Slots":)" + ListOf(1001, "\"\"") + "}",
         "field 'Slots': a list of 1001 entries, more than the 1000 allowed"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string& text = c.text;
        const std::string& why = c.why;
        Restart();
        Write(c.file, text);
        LogCapture log;
        Start();
        EXPECT_TRUE(IsDefault(c.file));
        const std::string refused = "'" + Path(c.file) + "' refused, using the default record: ";
        EXPECT_TRUE(std::any_of(log.lines.begin(), log.lines.end(), [&](auto& l) {
            return l.first == engine::LogLevel::Error && l.second.rfind(refused, 0) == 0 &&
                   l.second.find(why) != std::string::npos;
        })) << ::testing::PrintToString(log.lines);
        EXPECT_EQ(ReadAll(Path(std::string(c.file) + ".corrupt")), text);
        for (auto& [level, line] : log.lines) EXPECT_LT(line.size(), 300u); // never the whole value
        repository->Save();
        EXPECT_EQ(log.Count("' saved."), 3u);
        ExpectValidFiles();
        std::filesystem::remove(Path(std::string(c.file) + ".corrupt"));
    }
}

TEST_F(SaveRefusalTest, AFolderAtASavesPathIsReportedUsedAsNoFileAndNeverReplaced) {
    std::filesystem::create_directory(Path("PlayerStorage.save"));
    Write("MoneyStorage.save", R"({"SoftMoney":5,"HardMoney":0})");
    LogCapture log;
    Start();
    EXPECT_TRUE(log.ContainsError("'" + Path("PlayerStorage.save") + "' refused, using the default record: cannot read '" +
                                  Path("PlayerStorage.save") + "': it is a folder, not a file"));
    EXPECT_TRUE(IsDefault("PlayerStorage.save"));
    EXPECT_EQ(money->SoftMoney(), 5);
    money->SoftDebit(10);
    repository->Save();
    // The one that cannot be written holds back the others: no file of a newer save beside older ones.
    EXPECT_TRUE(std::filesystem::is_directory(Path("PlayerStorage.save")));
    EXPECT_EQ(ReadAll(Path("MoneyStorage.save")), R"({"SoftMoney":5,"HardMoney":0})");
    EXPECT_FALSE(engine::files::Exists(Path("ShopStorage.save")));
    EXPECT_TRUE(log.ContainsError("no save file was replaced"));
    EXPECT_FALSE(log.Contains("saved."));
    for (const char* file : {"MoneyStorage.save", "ShopStorage.save", "PlayerStorage.save"})
        EXPECT_FALSE(engine::files::Exists(Path(std::string(file) + ".tmp"))) << file;
}

TEST_F(SaveRefusalTest, ANumberNoFileCanHoldIsNeverWrittenAndTheOldFilesStay) {
    Start();
    repository->Save();
    const std::string before = ReadAll(Path("PlayerStorage.save"));
    const std::string moneyBefore = ReadAll(Path("MoneyStorage.save"));
    for (float bad : {std::numeric_limits<float>::infinity(), std::nanf("")}) {
        player->Data().TotalDamage = bad;
        money->SoftDebit(1);
        LogCapture log;
        repository->Save();
        EXPECT_TRUE(log.ContainsError("'" + Path("PlayerStorage.save") + "' not saved: field 'TotalDamage'"));
        EXPECT_FALSE(log.Contains("saved."));
        EXPECT_EQ(ReadAll(Path("PlayerStorage.save")), before);
        EXPECT_EQ(ReadAll(Path("MoneyStorage.save")), moneyBefore);
    }
}

TEST_F(SaveRefusalTest, QuittingReplacesAllThreeFilesAndSaysSoForEach) {
    Start();
    money->SoftDebit(50);
    LogCapture log;
    repository->Save();
    for (const char* file : {"MoneyStorage.save", "ShopStorage.save", "PlayerStorage.save"}) {
        EXPECT_TRUE(log.Contains("'" + Path(file) + "' saved.")) << file;
        EXPECT_FALSE(engine::files::Exists(Path(std::string(file) + ".tmp"))) << file;
    }
    EXPECT_EQ(ReadAll(Path("MoneyStorage.save")), R"({"SoftMoney":250,"HardMoney":0})");
}

TEST_F(SaveRefusalTest, RepeatedErrorLinesStopAtTenAndACount) {
    std::string text = "[";
    for (int i = 0; i < 500; ++i) text += std::string(i ? "," : "") + R"({"Name":"Body_0","CurrentCount":-1,"MaxCount":1})";
    Write("ShopStorage.save", text + "]");
    LogCapture log;
    Start();
    EXPECT_EQ(log.Count("CurrentCount': -1 is outside 0..1; using 0"), 10u);
    EXPECT_TRUE(log.ContainsError("'" + Path("ShopStorage.save") + "': 490 more errors not shown"));
    EXPECT_EQ(shop->Data().size(), 500u);
    EXPECT_EQ(shop->Data()[499].CurrentCount, 0);
}

} // namespace
