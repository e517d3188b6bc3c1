#include <gtest/gtest.h>

#include "game/repositories/MoneyStorage.h"
#include "game/repositories/PlayerStorage.h"
#include "game/repositories/ShopStorage.h"
#include "support/EngineFixture.h"
#include "support/GccStringPrepend.h"
#include "RepositoryTestSupport.h"

using namespace skyace;
using namespace testing_support;
using nlohmann::json;

namespace {

class SaveFileTest : public EngineTest {
protected:
    void Write(const std::string& file, const std::string& text) {
        engine::files::WriteTextAtomic(m_DataDir.File(file), text);
    }
    // Loads T from the data directory, falling back to `defaults`.
    template <class T> std::unique_ptr<T> Load(const json& defaults) {
        auto s = MakeAsset<T>({{"m_Data", defaults}});
        s->Initialize();
        return s;
    }
};

TEST_F(SaveFileTest, RecordsAreWrittenKeyByKeyInOrderOnOneLine) {
    auto money = Load<MoneyStorage>({{"SoftMoney", 120}, {"HardMoney", 3}});
    auto shop = Load<ShopStorage>(json::array({{{"Name", "Body_0"}, {"CurrentCount", 1}, {"MaxCount", 1}, {"Price", 0}},
                                               {{"Name", "Missle_0"}, {"CurrentCount", 2}, {"MaxCount", 8}, {"Price", 100}}}));
    auto player = Load<PlayerStorage>({{"Slots", json::array({"", ""})}});
    player->Data().Kills = 7;
    player->Data().TotalDamage = 12.5f;
    player->SetBaseLevel(2);
    player->ApplyMissle(0, "Missle_0");
    for (StorageBase* s : std::initializer_list<StorageBase*>{money.get(), shop.get(), player.get()}) s->Save();

    EXPECT_EQ(ReadAll(m_DataDir.File("MoneyStorage.save")), R"({"SoftMoney":120,"HardMoney":3})");
    EXPECT_EQ(ReadAll(m_DataDir.File("ShopStorage.save")),
              R"([{"Name":"Body_0","CurrentCount":1,"MaxCount":1,"Price":0},)"
              R"({"Name":"Missle_0","CurrentCount":2,"MaxCount":8,"Price":100}])");
    EXPECT_EQ(ReadAll(m_DataDir.File("PlayerStorage.save")),
              R"({"BaseLevel":2,"Kills":7,"TotalDamage":12.5,"Body":"Body_0","Wings":"Wing_0","Tail":"Tail_0",)"
              R"("Gun":"Gun_0","Color":"Color_0","Slots":["Missle_0",""]})");
}

TEST_F(SaveFileTest, WrittenFilesReadBackEqual) {
    auto money = Load<MoneyStorage>({{"SoftMoney", 5}});
    money->SoftDebit(2147480000);
    money->SetHardMoney(9);
    auto shop = Load<ShopStorage>(json::array({{{"Name", "Wing_1"}, {"CurrentCount", 0}, {"MaxCount", 1}, {"Price", 700}},
                                               {{"Name", "Missle_2"}, {"CurrentCount", 3}, {"MaxCount", 4}, {"Price", 400}}}));
    auto player = Load<PlayerStorage>({{"Slots", json::array({"", "", ""})}});
    player->Data().Kills = 41;
    player->Data().TotalDamage = 1234.56f;
    player->ApplyWings("Wing_1");
    player->ApplyMissle(1, "Missle_2");
    player->ApplyColor("Color_4");
    const MoneyStorageData m = money->Data();
    const std::vector<ShopPartData> s = shop->Data();
    const PlayerStorageData p = player->Data();
    money->Save();
    shop->Save();
    player->Save();

    Restart();
    EXPECT_EQ(Load<MoneyStorage>(json::object())->Data(), m);
    EXPECT_EQ(Load<ShopStorage>(json::array())->Data(), s);
    EXPECT_TRUE(Load<PlayerStorage>(json::object())->Data() == p);
}

TEST_F(SaveFileTest, KeysInAnyOrderUnknownKeysAndMissingKeys) {
    // Missing keys take the storage's authored default record, not the record type's zero values.
    Write("MoneyStorage.save", R"({"Gems":4,"HardMoney":7})");
    Write("ShopStorage.save", R"([{"Price":50,"Name":"Tail_1","Extra":[1,2]},{"MaxCount":3},{"Name":"Gun_1"}])");
    Write("PlayerStorage.save", R"({"Slots":["Missle_0","",""],"Color":"Color_2","Kills":3,"Level":9,"Wings":"Wing_2"})");
    auto money = Load<MoneyStorage>({{"SoftMoney", 999}});
    auto shop = Load<ShopStorage>(json::array({{{"Name", "Tail_1"}, {"CurrentCount", 1}, {"MaxCount", 2}, {"Price", 9}},
                                               {{"Name", "Gun_1"}, {"CurrentCount", 0}, {"MaxCount", 1}, {"Price", 80}}}));
    auto player = Load<PlayerStorage>(
        {{"Body", "Body_2"}, {"Kills", 1}, {"TotalDamage", 2.5}, {"Slots", json::array({"", "", ""})}});

    EXPECT_EQ(money->Data(), (MoneyStorageData{999, 7}));
    // An entry takes the missing keys of the authored entry of its name; one with no name has none.
    EXPECT_EQ(shop->Data(), (std::vector<ShopPartData>{{"Tail_1", 1, 2, 50}, {"", 0, 3, 0}, {"Gun_1", 0, 1, 80}}));
    const PlayerStorageData& p = player->Data();
    EXPECT_EQ(p.BaseLevel, 0);
    EXPECT_EQ(p.Kills, 3);
    EXPECT_EQ(p.TotalDamage, 2.5f);
    EXPECT_EQ(p.Body(), "Body_2");
    EXPECT_EQ(p.Wings(), "Wing_2");
    EXPECT_EQ(p.Tail(), "Tail_0");
    EXPECT_EQ(p.Gun(), "Gun_0");
    EXPECT_EQ(p.Color(), "Color_2");
    EXPECT_EQ(p.Slots(), (std::vector<std::string>{"Missle_0", "", ""}));
}

TEST_F(SaveFileTest, NoFileFallsBackToTheDefaultRecordAndSaysSo) {
    LogCapture log;
    auto money = Load<MoneyStorage>({{"SoftMoney", 200}});
    EXPECT_EQ(money->SoftMoney(), 200);
    EXPECT_TRUE(log.Contains("StorageData MoneyStorage"));
    EXPECT_TRUE(log.ContainsError("not exitst " + m_DataDir.File("MoneyStorage.save")));
    SKYACE_GCC_STRING_PREPEND_BEGIN
    EXPECT_TRUE(log.Contains("'" + m_DataDir.File("MoneyStorage.save") + "' loaded."));
    SKYACE_GCC_STRING_PREPEND_END
    auto shop = Load<ShopStorage>(json::array());
    EXPECT_TRUE(log.Contains("List`1 ShopStorage"));
}

TEST_F(SaveFileTest, AnUnusableFileIsKeptAsideAndTheDefaultRecordUsed) {
    const std::pair<const char*, const char*> cases[] = {
        {"malformed", R"({"SoftMoney":)"},
        {"wrong shape", R"([{"SoftMoney":5}])"},
        {"wrong type", R"({"SoftMoney":"lots"})"},
        {"out of range", R"({"SoftMoney":4294967296})"},
    };
    engine::files::WriteTextAtomic(m_DataDir.File("MoneyStorage.save.corrupt"), "older");
    for (auto& [what, text] : cases) {
        Write("MoneyStorage.save", text);
        LogCapture log;
        auto money = Load<MoneyStorage>({{"SoftMoney", 200}});
        EXPECT_EQ(money->SoftMoney(), 200) << what;
        EXPECT_FALSE(engine::files::Exists(m_DataDir.File("MoneyStorage.save"))) << what;
        EXPECT_EQ(ReadAll(m_DataDir.File("MoneyStorage.save.corrupt")), text) << what;
        EXPECT_TRUE(log.ContainsError("MoneyStorage.save.corrupt")) << what;
        money->SoftDebit(1);
        money->Save();
        EXPECT_EQ(ReadAll(m_DataDir.File("MoneyStorage.save")), R"({"SoftMoney":201,"HardMoney":0})") << what;
        EXPECT_EQ(ReadAll(m_DataDir.File("MoneyStorage.save.corrupt")), text) << what;
    }
}

TEST_F(SaveFileTest, AnEmptyOrNullFileUsesTheDefaultRecordAndIsNotKeptAside) {
    for (const char* text : {"", "  \n", "null"}) {
        Write("PlayerStorage.save", text);
        auto player = Load<PlayerStorage>({{"Body", "Body_2"}});
        EXPECT_EQ(player->Data().Body(), "Body_2") << "'" << text << "'";
        EXPECT_FALSE(engine::files::Exists(m_DataDir.File("PlayerStorage.save.corrupt")));
    }
}

} // namespace
