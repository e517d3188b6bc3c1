#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/platform/Files.h"
#include "game/core/CoreEngine.h"
#include "game/core/StaticInstances.h"
#include "game/repositories/Storage.h"
#include "support/EngineFixture.h"

using namespace skyace;
using testing_support::EngineTest;
using testing_support::LogCapture;

namespace {

struct Record {
    static constexpr const char* TypeName = "StorageData";
    int Coins = 5;
    float Ratio = 0.5f;
    std::string Name = "default";
    std::vector<std::string> Tags;
    void Reflect(engine::Reflector& r) {
        r.Field("Coins", Coins);
        r.Field("Ratio", Ratio);
        r.Field("Name", Name);
        r.Field("Tags", Tags);
    }
    bool operator==(const Record&) const = default;
};

class TestStorage : public Storage<Record> {
    SKY_TYPE(TestStorage, Storage<Record>)
public:
    void SetCoins(int v) {
        Data().Coins = v;
        AutoApply();
    }
};

class TestListStorage : public Storage<std::vector<Record>> {
    SKY_TYPE(TestListStorage, Storage<std::vector<Record>>)
};

class StorageTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine().types().Register<TestStorage>();
        engine().types().Register<TestListStorage>();
    }
    TestStorage& Asset() { return *engine().resources().TryLoadAsset<TestStorage>("Test/TestStorage"); }
    std::string FileOf(const char* name) { return m_DataDir.File(std::string(name) + ".save"); }
    void Write(const char* name, const std::string& text) {
        std::ofstream f(FileOf(name), std::ios::binary);
        f << text;
    }
    std::string Read(const char* name) { return engine::files::ReadText(FileOf(name)).value_or("<none>"); }
};

} // namespace

TEST_F(StorageTest, FirstStartFallsBackToTheDefaultRecordAndLogsIt) {
    LogCapture log;
    TestStorage& s = Asset();
    s.Initialize();
    EXPECT_TRUE(s.IsInitialized());
    EXPECT_EQ(s.Data().Coins, 100);
    EXPECT_EQ(s.Data().Tags, (std::vector<std::string>{"a", ""}));
    const std::string path = FileOf("TestStorage");
    ASSERT_GE(log.lines.size(), 3u);
    EXPECT_EQ(log.lines[0].second, "StorageData TestStorage");
    EXPECT_EQ(log.lines[1], std::make_pair(engine::LogLevel::Error, "not exitst " + path));
    EXPECT_EQ(log.lines[2].second, "'" + path + "' loaded.");
    EXPECT_FALSE(engine::files::Exists(path)); // written at the first save only
}

TEST_F(StorageTest, SavedFilesAreOneLineInFieldOrderAndLoadBackEqual) {
    TestStorage& s = Asset();
    s.Initialize();
    s.Data().Name = "ace";
    s.Data().Ratio = 0.0f;
    LogCapture log;
    s.Save();
    EXPECT_EQ(Read("TestStorage"), R"({"Coins":100,"Ratio":0.0,"Name":"ace","Tags":["a",""]})");
    EXPECT_TRUE(log.Contains("'" + FileOf("TestStorage") + "' saved."));
    Record saved = s.Data();
    Restart();
    TestStorage& again = Asset();
    again.Initialize();
    EXPECT_EQ(again.Data(), saved);
}

TEST_F(StorageTest, KeysInAnyOrderUnknownKeysIgnoredMissingKeysTakeTheAuthoredDefaults) {
    Write("TestStorage", R"({"Tags":["x"],"Extra":{"deep":[1,2]},"Coins":-7})");
    TestStorage& s = Asset();
    s.Initialize();
    EXPECT_EQ(s.Data().Coins, -7); // as written
    EXPECT_EQ(s.Data().Tags, std::vector<std::string>{"x"});
    EXPECT_EQ(s.Data().Name, "pilot"); // the asset's default record, not the record type's own "default"
    EXPECT_FLOAT_EQ(s.Data().Ratio, 0.5f);
    EXPECT_FALSE(engine::files::Exists(FileOf("TestStorage") + ".corrupt")); // nothing was wrong with it
}

TEST_F(StorageTest, UnusableFilesFallBackToTheDefaultRecord) {
    struct Case {
        const char* name;
        const char* text;
        bool error;   // an error with a description is logged
        bool kept;    // the file is kept aside as .corrupt
    };
    const Case cases[] = {
        {"malformed", "{\"Coins\": 3,", true, true},
        {"wrong shape", "[1, 2, 3]", true, true},
        {"wrong type", "{\"Coins\": \"many\"}", true, true},
        {"empty", "", false, false},
        {"blank", "  \n", false, false},
        {"null", "null", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Write("TestStorage", c.text);
        LogCapture log;
        TestStorage& s = Asset();
        s.Initialize();
        EXPECT_EQ(s.Data().Coins, 100);
        bool anyError = false;
        for (auto& [l, text] : log.lines) anyError |= l == engine::LogLevel::Error && text.rfind("kept", 0) != 0;
        EXPECT_EQ(anyError, c.error);
        EXPECT_EQ(engine::files::Exists(FileOf("TestStorage") + ".corrupt"), c.kept);
        EXPECT_TRUE(log.Contains("loaded."));
        std::filesystem::remove(FileOf("TestStorage") + ".corrupt");
    }
}

TEST_F(StorageTest, ANewerCorruptFileReplacesAnOlderKeptOne) {
    Write("TestStorage", "{bad");
    Asset().Initialize();
    Write("TestStorage", "{worse");
    Restart();
    Asset().Initialize();
    EXPECT_EQ(*engine::files::ReadText(FileOf("TestStorage") + ".corrupt"), "{worse");
}

TEST_F(StorageTest, ChangeNotification) {
    TestStorage& s = Asset();
    s.Initialize();
    s.Apply(); // no subscribers: nothing happens
    int calls = 0;
    s.OnChanged.Add([&](Record& r) {
        ++calls;
        EXPECT_EQ(&r, &s.Data());
    });
    s.SetCoins(3);
    EXPECT_EQ(calls, 1);
    s.SetAutoApply(false);
    s.SetCoins(4); // setters are silenced
    EXPECT_EQ(calls, 1);
    s.Apply(); // an explicit Apply still notifies
    EXPECT_EQ(calls, 2);
    s.Dispose();
    s.Apply();
    EXPECT_EQ(calls, 2);
}

TEST_F(StorageTest, AListRecordIsAJsonArray) {
    auto& s = *engine().resources().TryLoadAsset<TestListStorage>("Test/TestListStorage");
    LogCapture log;
    s.Initialize();
    EXPECT_EQ(log.lines[0].second, "List`1 TestListStorage");
    ASSERT_EQ(s.Data().size(), 2u);
    s.Save();
    EXPECT_EQ(Read("TestListStorage"),
              R"([{"Coins":1,"Ratio":0.5,"Name":"one","Tags":[]},{"Coins":2,"Ratio":0.5,"Name":"two","Tags":[]}])");
}

TEST_F(StorageTest, AFailedWriteIsLoggedNotCalledSavedAndTheRecordStaysInMemory) {
    TestStorage& s = Asset();
    s.Initialize();
    std::filesystem::create_directory(FileOf("TestStorage")); // a folder where the file should be
    LogCapture log;
    s.Save();
    EXPECT_TRUE(log.ContainsError("'" + FileOf("TestStorage") + "' not saved"));
    EXPECT_FALSE(log.Contains("saved."));
    EXPECT_TRUE(std::filesystem::is_directory(FileOf("TestStorage")));
    EXPECT_FALSE(engine::files::Exists(FileOf("TestStorage") + ".tmp"));
    EXPECT_EQ(s.Data().Coins, 100);
}

TEST_F(StorageTest, TheRootInitialisesTheListInOrderAndSavesOnlyWhenFocusIsLost) {
    nlohmann::json core = {
        {"name", "Core"},
        {"components",
         {{{"type", "CoreEngine"},
           {"m_Storage", {{"m_Storages", {{{"asset", "Test/TestListStorage"}}, {{"asset", "Test/TestStorage"}}}}}}}}}};
    LogCapture log;
    LoadObjects(core);
    auto& storages = StaticInstances::GetInstance<CoreEngine>()->Storage();
    ASSERT_NE(storages.Get<TestStorage>(), nullptr);
    EXPECT_TRUE(storages.Get<TestStorage>()->IsInitialized());
    EXPECT_EQ(storages.Get<CoreEngine>(), nullptr);
    EXPECT_LT(log.Count("List`1 TestListStorage"), 2u);
    size_t first = 0, second = 0;
    for (size_t i = 0; i < log.lines.size(); ++i) {
        if (log.lines[i].second == "List`1 TestListStorage") first = i;
        if (log.lines[i].second == "StorageData TestStorage") second = i;
    }
    EXPECT_LT(first, second);
    Frames(3);
    EXPECT_FALSE(engine::files::Exists(FileOf("TestStorage")));
    engine().SetFocus(false);
    EXPECT_TRUE(engine::files::Exists(FileOf("TestStorage")));
    EXPECT_TRUE(engine::files::Exists(FileOf("TestListStorage")));
    std::string before = Read("TestStorage");
    std::filesystem::remove(FileOf("TestStorage"));
    engine().SetFocus(true); // regaining focus writes nothing
    EXPECT_FALSE(engine::files::Exists(FileOf("TestStorage")));
    engine().SetFocus(false); // losing it again writes the same content
    EXPECT_EQ(Read("TestStorage"), before);
}
