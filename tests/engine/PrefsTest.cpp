#include <gtest/gtest.h>

#include <fstream>

#include "engine/platform/Files.h"
#include "engine/platform/Prefs.h"
#include "support/EngineFixture.h"

using namespace engine;
using testing_support::LogCapture;
using testing_support::TempDir;

TEST(Prefs, WrittenAtOnceAndReadBack) {
    TempDir dir;
    {
        Prefs p;
        p.Open(dir.File("prefs.json"));
        EXPECT_EQ(p.GetInt("CurrentLevel", 7), 7);
        p.SetInt("CurrentLevel", 3);
        p.SetInt("sound", 0);
    }
    Prefs q;
    q.Open(dir.File("prefs.json"));
    EXPECT_TRUE(q.HasKey("CurrentLevel"));
    EXPECT_EQ(q.GetInt("CurrentLevel"), 3);
    EXPECT_EQ(q.GetInt("sound", 1), 0);
    q.DeleteKey("sound");
    Prefs r;
    r.Open(dir.File("prefs.json"));
    EXPECT_FALSE(r.HasKey("sound"));
}

TEST(Prefs, ACorruptFileIsKeptAsideAndTheStoreStartsEmpty) {
    TempDir dir;
    {
        std::ofstream f(dir.File("prefs.json"));
        f << "{\"CurrentLevel\": \"three\"}";
    }
    LogCapture log;
    Prefs p;
    p.Open(dir.File("prefs.json"));
    EXPECT_FALSE(p.HasKey("CurrentLevel"));
    EXPECT_TRUE(log.ContainsError("preferences"));
    EXPECT_TRUE(files::Exists(dir.File("prefs.json.corrupt")));
}

TEST(Files, AtomicWriteReplacesWholeAndLeavesNoTemporary) {
    TempDir dir;
    std::string path = dir.File("a.save");
    files::WriteTextAtomic(path, "first");
    files::WriteTextAtomic(path, "second");
    EXPECT_EQ(*files::ReadText(path), "second");
    EXPECT_FALSE(files::Exists(path + ".tmp"));
    EXPECT_THROW(files::WriteTextAtomic(dir.File("no/such/dir/a.save"), "x"), std::runtime_error);
}

TEST(Files, TheWriteObserverHearsEveryCompletedWriteAndNoFailedOne) {
    TempDir dir;
    std::vector<std::string> heard;
    files::SetWriteObserver([&](const std::string& path) { heard.push_back(path); });
    std::string path = dir.File("a.save");
    files::WriteTextAtomic(path, "first");
    EXPECT_THROW(files::WriteTextAtomic(dir.File("no/such/dir/a.save"), "x"), std::runtime_error);
    files::NotifyWritten(dir.File("log.jsonl"));
    files::SetWriteObserver(nullptr);
    files::WriteTextAtomic(path, "second"); // nobody listens any more
    EXPECT_EQ(heard, (std::vector<std::string>{path, dir.File("log.jsonl")}));
}

TEST(Files, DefaultDataDirectoryFollowsXdgAndIgnoresARelativeOne) {
    TempDir dir;
    const char* old = std::getenv("XDG_DATA_HOME");
    std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
    EXPECT_EQ(files::DefaultDataDirectory("Skyace", "Skyace"), dir.path() + "/Skyace/Skyace/");
    EXPECT_TRUE(files::Exists(dir.path() + "/Skyace/Skyace"));
    setenv("XDG_DATA_HOME", "relative/path", 1);
    EXPECT_EQ(files::DefaultDataDirectory("Skyace", "Skyace").rfind("relative", 0), std::string::npos);
    if (old) setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
}
