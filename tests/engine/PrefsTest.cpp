/*
 * Runs the preference store and the file helpers beneath it against real files, with a fresh
 * temporary folder for each test that needs one. A Prefs opened on a path loads the JSON object
 * there, answers reads from memory and rewrites the file when a value changes; an open Batch, or a
 * running frame, gathers the changes into one write. Tests open a second Prefs on the same path to
 * see what truly reached the disk. The write observer and the throwaway folder are set through
 * free functions and outlast the call that sets them, so a test that sets either one also clears
 * it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/Files.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/Component.h"
#include "support/EngineFixture.h"

using namespace engine;
using testing_support::LogCapture;
using testing_support::TempDir;

TEST(Prefs, WrittenAtOnceAndReadBack) {
    TempDir dir;
    {
        Prefs p;
        p.Open(dir.File("prefs.json"));
        // There is no file yet, so the key is missing and the caller's default of 7 comes back.
        EXPECT_EQ(p.GetInt("CurrentLevel", 7), 7);
        p.SetInt("CurrentLevel", 3);
        p.SetInt("sound", 0);
    }
    Prefs q;
    q.Open(dir.File("prefs.json"));
    EXPECT_TRUE(q.HasKey("CurrentLevel"));
    EXPECT_EQ(q.GetInt("CurrentLevel"), 3);
    // The default here is 1, so reading 0 proves that a stored zero counts as present and is not
    // taken for a missing key.
    EXPECT_EQ(q.GetInt("sound", 1), 0);
    q.DeleteKey("sound");
    // Still open, `q` has had no destructor run, so the deletion can be seen by `r` only if
    // DeleteKey itself wrote the file.
    Prefs r;
    r.Open(dir.File("prefs.json"));
    EXPECT_FALSE(r.HasKey("sound"));
}

TEST(Prefs, ACorruptFileIsKeptAsideAndTheStoreStartsEmpty) {
    TempDir dir;
    {
        std::ofstream f(dir.File("prefs.json"));
        // This is well-formed JSON; what makes it corrupt is text where a number belongs.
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
    // A missing parent folder is an error for the caller to handle: the write throws and does not
    // create the folders.
    EXPECT_THROW(files::WriteTextAtomic(dir.File("no/such/dir/a.save"), "x"), std::runtime_error);
}

TEST(Files, TheWriteObserverHearsEveryCompletedWriteAndNoFailedOne) {
    TempDir dir;
    std::vector<std::string> heard;
    files::SetWriteObserver([&](const std::string& path) { heard.push_back(path); });
    std::string path = dir.File("a.save");
    files::WriteTextAtomic(path, "first");
    EXPECT_THROW(files::WriteTextAtomic(dir.File("no/such/dir/a.save"), "x"), std::runtime_error);
    // Nothing writes this file. NotifyWritten only passes the path on, so code that writes by
    // other means can report to the same observer.
    files::NotifyWritten(dir.File("log.jsonl"));
    // The observer holds a reference to the local `heard`, so it has to be removed before the test
    // returns, or a later write would touch a destroyed vector.
    files::SetWriteObserver(nullptr);
    files::WriteTextAtomic(path, "second"); // nobody listens any more
    EXPECT_EQ(heard, (std::vector<std::string>{path, dir.File("log.jsonl")}));
}

TEST(Files, OnlyFilesInsideTheThrowawayFolderSkipTheDiskFlush) {
    TempDir dir;
    const std::string run = dir.File("run");
    files::CreateDirectories(run);
    files::SetThrowawayFolder(run);
    const struct {
        std::string path;
        bool flushed;
    } cases[] = {
        {run + "/a.save", false},
        {run + "/deeper/a.save", false},
        {run + "/../run/a.save", false}, // the same folder, spelled another way
        {run + "2/a.save", true},        // a neighbour whose name starts alike
        {dir.File("a.save"), true},
        {"/elsewhere/a.save", true},
    };
    // None of these files has been created at this point, so the answer has to come from the path
    // alone, after spellings such as `run/../run` are brought to one form.
    for (const auto& c : cases) EXPECT_EQ(files::FlushesToDisk(c.path), c.flushed) << c.path;
    // Still written whole and renamed into place.
    files::WriteTextAtomic(run + "/a.save", "kept");
    EXPECT_EQ(*files::ReadText(run + "/a.save"), "kept");
    EXPECT_FALSE(files::Exists(run + "/a.save.tmp"));
    // The setting would outlive this TempDir, so it is cleared before other tests write.
    files::SetThrowawayFolder("");
    EXPECT_TRUE(files::FlushesToDisk(run + "/a.save")) << "cleared: everything is flushed again";
}

TEST(Files, DefaultDataDirectoryFollowsXdgAndIgnoresARelativeOne) {
    TempDir dir;
    const char* old = std::getenv("XDG_DATA_HOME");
    // The value is copied because a later setenv may invalidate the pointer getenv gave; from here
    // on `old` only tells whether the variable was set.
    std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
    EXPECT_EQ(files::DefaultDataDirectory("Skyace", "Skyace"), dir.path() + "/Skyace/Skyace/");
    EXPECT_TRUE(files::Exists(dir.path() + "/Skyace/Skyace"));
    setenv("XDG_DATA_HOME", "relative/path", 1);
    // Searching backwards from position 0 can match only at the very start, so npos means the
    // result does not begin with the relative path.
    EXPECT_EQ(files::DefaultDataDirectory("Skyace", "Skyace").rfind("relative", 0), std::string::npos);
    // A variable that was unset is removed again, not left empty, so later tests see the
    // environment as it was.
    if (old) setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
}

TEST(Prefs, ValuesOutsideTheIntRangeAreRefusedAndTheOtherKeysKept) {
    // 4294967299 is 2^32 + 3, which cut to 32 bits would pass for level 3. The next two lie one
    // step outside the int range at either end, and 2^64 - 1 would narrow to -1. The last two are
    // a number in floating-point form and a number in quotes.
    const char* values[] = {"4294967299", "2147483648", "-2147483649", "18446744073709551615", "1e3", "\"3\""};
    for (const char* value : values) {
        SCOPED_TRACE(value);
        TempDir dir;
        const std::string path = dir.File("prefs.json");
        const std::string original = std::string(R"({"CurrentLevel":)") + value + R"(,"sound":0})";
        files::WriteTextAtomic(path, original);
        LogCapture log;
        Prefs p;
        p.Open(path);
        EXPECT_FALSE(p.HasKey("CurrentLevel")); // callers read their default
        EXPECT_EQ(p.GetInt("CurrentLevel", 5), 5);
        EXPECT_EQ(p.GetInt("sound", 1), 0);
        EXPECT_TRUE(log.ContainsError("preferences '" + path + "': 'CurrentLevel'"));
        // The file is copied aside exactly as it was before the bad key is dropped, so the refused
        // value can still be recovered by hand.
        EXPECT_EQ(*files::ReadText(path + ".corrupt"), original);
        EXPECT_EQ(*files::ReadText(path), R"({"sound":0})"); // already rewritten without the bad value
    }
}

TEST(Prefs, AFolderInTheFilesPlaceIsReportedAndLeftAlone) {
    TempDir dir;
    const std::string path = dir.File("prefs.json");
    std::filesystem::create_directory(path);
    LogCapture log;
    Prefs p;
    p.Open(path);
    EXPECT_TRUE(log.ContainsError("folder"));
    EXPECT_TRUE(std::filesystem::is_directory(path));
    // Unlike a file with bad content, the folder is not moved aside to the .corrupt name.
    EXPECT_FALSE(files::Exists(path + ".corrupt"));
}

TEST(Files, ReadTextRefusesFoldersAndFilesOverTheLimit) {
    TempDir dir;
    std::string error;
    EXPECT_FALSE(files::ReadText(dir.path(), &error));
    EXPECT_NE(error.find("it is a folder"), std::string::npos) << error;
    files::WriteTextAtomic(dir.File("big"), std::string(101, 'x'));
    EXPECT_FALSE(files::ReadText(dir.File("big"), &error, 100));
    EXPECT_NE(error.find("101 bytes, more than the 100 allowed"), std::string::npos) << error;
    // The limit is inclusive: 101 bytes are refused at 100 and accepted at 101.
    EXPECT_EQ(files::ReadText(dir.File("big"), &error, 101)->size(), 101u);
}

TEST(Files, ReadTextReadsEveryByteWhateverTheSize) {
    TempDir dir;
    // Empty, a single byte, and one below, at and above 16384, where a reader working in blocks
    // could drop or repeat bytes at an edge.
    for (size_t size : {size_t{0}, size_t{1}, size_t{16383}, size_t{16384}, size_t{16385}, size_t{100000}}) {
        std::string text(size, '\0');
        // Since 7 and 256 share no factor, the pattern runs through all 256 byte values before it
        // repeats; index 37, for example, gives 259 % 256 = 3.
        for (size_t i = 0; i < size; ++i) text[i] = static_cast<char>(i * 7 % 256); // NULs included
        files::WriteTextAtomic(dir.File("f"), text);
        auto read = files::ReadText(dir.File("f"));
        ASSERT_TRUE(read) << size;
        EXPECT_EQ(*read, text) << size;
    }
    // A file whose size says nothing of its text (the system's own account of this process).
    auto status = files::ReadText("/proc/self/status");
    ASSERT_TRUE(status);
    // Linux commonly reports a size of zero for such files, so a reader that trusted the size
    // would return empty text here.
    EXPECT_NE(status->find("Name:"), std::string::npos);
    std::string error;
    EXPECT_FALSE(files::ReadText(dir.File("missing"), &error));
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
}

TEST(Files, ATemporaryIsPutInPlaceOnlyWhenAsked) {
    TempDir dir;
    const std::string path = dir.File("a.save");
    files::WriteTextAtomic(path, "old");
    files::WriteTemporary(path, "new");
    EXPECT_EQ(*files::ReadText(path), "old");
    files::ReplaceWithTemporary(path);
    EXPECT_EQ(*files::ReadText(path), "new");
    files::WriteTemporary(path, "dropped");
    files::DiscardTemporary(path);
    EXPECT_FALSE(files::Exists(path + ".tmp"));
    EXPECT_EQ(*files::ReadText(path), "new");
    // A folder in the file's place is never replaced.
    std::filesystem::create_directory(dir.File("folder.save"));
    // The folder is refused when the temporary is written, before any replacing is tried, and no
    // temporary is left behind.
    EXPECT_THROW(files::WriteTemporary(dir.File("folder.save"), "x"), std::runtime_error);
    EXPECT_FALSE(files::Exists(dir.File("folder.save.tmp")));
    EXPECT_TRUE(files::SyncFolderOf(path));
}

TEST(Prefs, AKeySetToTheValueItHasIsNotWrittenAgainUnlessTheLastWriteFailed) {
    TempDir dir;
    std::vector<std::string> written;
    files::SetWriteObserver([&](const std::string& path) { written.push_back(path); });
    Prefs p;
    // Opening works while the folder is still missing; it has to exist only when the first write
    // happens.
    p.Open(dir.File("sub/prefs.json"));
    std::filesystem::create_directories(dir.File("sub"));
    p.SetInt("sound", 1);
    p.SetInt("sound", 1);
    p.SetInt("vibrate", 1);
    // Three calls but two writes: the second `sound` = 1 changes nothing.
    EXPECT_EQ(written.size(), 2u);
    p.SetInt("sound", 0);
    EXPECT_EQ(written.size(), 3u);
    // A write that fails leaves the file behind what the store holds: the same value goes out again.
    std::filesystem::remove_all(dir.File("sub"));
    {
        LogCapture log;
        p.SetInt("sound", 2);
        EXPECT_TRUE(log.ContainsError("preferences not saved"));
    }
    std::filesystem::create_directories(dir.File("sub"));
    p.SetInt("sound", 2);
    files::SetWriteObserver(nullptr);
    // The writes heard are `sound` 1, `vibrate` 1, `sound` 0 and the repeated `sound` 2. The
    // failed one in between is not reported.
    EXPECT_EQ(written.size(), 4u);
    Prefs q;
    q.Open(dir.File("sub/prefs.json"));
    EXPECT_EQ(q.GetInt("sound"), 2);
    // The old file went with its folder, so finding `vibrate` shows that a write puts out the
    // whole store and not just the changed key.
    EXPECT_EQ(q.GetInt("vibrate"), 1);
}

TEST(Prefs, ABatchWritesItsChangesOnceWhenTheOutermostBatchCloses) {
    TempDir dir;
    const std::string path = dir.File("prefs.json");
    std::vector<std::string> written;
    files::SetWriteObserver([&](const std::string& p) { written.push_back(p); });
    Prefs p;
    p.Open(path);
    {
        Prefs::Batch outer(p);
        p.SetInt("CurrentLevel", 4);
        {
            // Closing this inner batch writes nothing; its changes wait for the outer one.
            Prefs::Batch inner(p);
            p.SetInt("MaxLevel", 4);
            p.SetInt("sound", 0);
            p.DeleteKey("sound");
        }
        EXPECT_TRUE(written.empty()); // still inside the outer batch
        EXPECT_TRUE(p.HasPendingWrite());
        EXPECT_FALSE(files::Exists(path));
        p.SetInt("LevelCount", 2);
    }
    EXPECT_EQ(written, std::vector<std::string>{path});
    EXPECT_FALSE(p.HasPendingWrite());
    // Keys come out in alphabetical order, not in the order they were set, and `sound`, set and
    // deleted within the batch, leaves no trace.
    EXPECT_EQ(*files::ReadText(path), R"({"CurrentLevel":4,"LevelCount":2,"MaxLevel":4})");
    {
        Prefs::Batch unchanged(p);
        p.SetInt("CurrentLevel", 4);
        p.DeleteKey("no such key");
    }
    EXPECT_EQ(written.size(), 1u); // nothing changed, nothing written
    p.SetInt("CurrentLevel", 5); // no batch: written at once
    EXPECT_EQ(written.size(), 2u);
    files::SetWriteObserver(nullptr);
}

TEST(Prefs, ABatchWhoseWriteFailsWritesTheSameValuesAgainLater) {
    TempDir dir;
    Prefs p;
    p.Open(dir.File("sub/prefs.json"));
    {
        LogCapture log;
        {
            Prefs::Batch batch(p);
            p.SetInt("CurrentLevel", 3);
            EXPECT_FALSE(log.ContainsError("preferences not saved")); // nothing written yet
        }
        // The write runs as the batch goes out of scope, and its failure arrives through the log,
        // not as an exception.
        EXPECT_TRUE(log.ContainsError("preferences not saved")); // the batch's write found no folder
    }
    std::filesystem::create_directories(dir.File("sub"));
    {
        Prefs::Batch batch(p);
        p.SetInt("CurrentLevel", 3); // the value it has, but the file never got it
    }
    Prefs q;
    q.Open(dir.File("sub/prefs.json"));
    EXPECT_EQ(q.GetInt("CurrentLevel"), 3);
}

namespace {
// Sets several preferences in one frame, as the result screen does when a level ends.
class SetsPrefsOnUpdate : public engine::Component {
    SKY_TYPE(SetsPrefsOnUpdate, engine::Component)
public:
    // Reads see values set earlier in the same frame, so MaxLevel gets the raised CurrentLevel
    // though the file is not yet written. Missing keys read as 0, so after n frames all three keys
    // hold n.
    void Update() override {
        auto& prefs = engine::Engine::Current().prefs();
        prefs.SetInt("CurrentLevel", prefs.GetInt("CurrentLevel") + 1);
        prefs.SetInt("LevelCount", prefs.GetInt("LevelCount") + 1);
        prefs.SetInt("MaxLevel", prefs.GetInt("CurrentLevel"));
    }
};
} // namespace

using PrefsInFrames = testing_support::EngineTest;

TEST_F(PrefsInFrames, AFrameThatChangesSeveralKeysWritesTheFileOnceBeforeItEnds) {
    const std::string path = engine().prefs().Path();
    std::vector<std::string> written;
    // Writes to other paths are left out, so the counts below concern the preferences file alone.
    files::SetWriteObserver([&](const std::string& p) {
        if (p == path) written.push_back(p);
    });
    scene().CreateObject("result")->AddComponent<SetsPrefsOnUpdate>();
    Frames(1);
    EXPECT_EQ(written.size(), 1u);
    // What the frame set is on disk once the frame is over: a game killed now keeps it.
    Prefs reread;
    reread.Open(path);
    EXPECT_EQ(reread.GetInt("CurrentLevel"), 1);
    EXPECT_EQ(reread.GetInt("LevelCount"), 1);
    EXPECT_EQ(reread.GetInt("MaxLevel"), 1);
    Frames(2);
    // One write from the first frame and one from each of the two that follow.
    EXPECT_EQ(written.size(), 3u);
    // Outside a frame a change goes out at once.
    engine().prefs().SetInt("sound", 0);
    EXPECT_EQ(written.size(), 4u);
    files::SetWriteObserver(nullptr);
    // Opening the same store again reads the file afresh: CurrentLevel goes from the 1 seen
    // earlier to 3.
    reread.Open(path);
    EXPECT_EQ(reread.GetInt("CurrentLevel"), 3);
    EXPECT_EQ(reread.GetInt("sound", 1), 0);
}
