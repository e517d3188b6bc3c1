/*
 * Starts the real game headless against a throwaway data directory and checks the save files and
 * log lines it leaves behind. A test puts files into a TempDir, or leaves it empty, calls
 * RunHeadless, then reads the directory and the printed output. The directory is all that passes
 * from one run to the next, so a second RunHeadless on the same TempDir stands for a restart.
 * Expected defaults are read from the shipped assets through DefaultRecordOf, and ErrorLines picks
 * the error messages out of the output.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/platform/Files.h"
#include "support/EngineFixture.h"
#include "support/GameProcess.h"
#include "support/GccStringPrepend.h"

using namespace testing_support;
using nlohmann::ordered_json;

namespace {

// The default record authored with a shipped storage asset, as its save file writes it.
std::string DefaultRecordOf(const std::string& storage) {
    // ordered_json keeps the keys in the order of the asset, where plain json would sort them.
    // Callers compare the result with a save file byte for byte, so both the order and the compact
    // form from dump() matter.
    auto text = engine::files::ReadText(std::string(SKYACE_ASSETS_DIR) + "/resources/Storages/" + storage + ".json");
    // A missing asset becomes a text that is no JSON record, so the caller's comparison fails with
    // a readable value.
    if (!text) return "<no asset>";
    return ordered_json::parse(*text)["m_Data"].dump();
}

// The exit code is checked with EXPECT because ASSERT macros need a function returning void. After
// a bad exit the output still goes back, and the caller's checks run on it.
std::string RunHeadless(const TempDir& dir) {
    // The assets path is joined by literal concatenation, so SKYACE_ASSETS_DIR must be a string
    // literal. The single quotes keep a path with spaces in one argument.
    RunResult r = RunGame("--headless --run-for 1 --seed 5 --assets '" SKYACE_ASSETS_DIR "' --data-dir '" + dir.path() + "'");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return r.output;
}

TEST(HeadlessSave, AFirstRunWritesTheDefaultRecordsAndASecondRunLoadsThem) {
    TempDir dir;
    const std::string first = RunHeadless(dir);
    for (const char* storage : {"MoneyStorage", "ShopStorage", "PlayerStorage"}) {
        const std::string file = dir.File(std::string(storage) + ".save");
        // The text must match the game's message letter for letter. Finding it here also gives
        // weight to the second run, where its absence is taken as proof that the files were found.
        EXPECT_NE(first.find("not exitst " + file), std::string::npos) << storage;
        EXPECT_EQ(engine::files::ReadText(file).value_or("<missing>"), DefaultRecordOf(storage)) << storage;
    }
    EXPECT_EQ(first.find("data error"), std::string::npos) << first;

    // What the second run saves is what it loaded, not the defaults again.
    const std::string money = R"({"SoftMoney":777,"HardMoney":1})";
    // The record is compared byte for byte after the run, so it is written in the key order and
    // spacing the game itself uses. 31.5 has an exact binary form and comes back unchanged as a
    // float.
    const std::string player = R"({"BaseLevel":0,"Kills":9,"TotalDamage":31.5,"Body":"Body_1","Wings":"Wing_2",)"
                               R"("Tail":"Tail_0","Gun":"Gun_0","Color":"Color_3","Slots":["Missle_0","","","Missle_1"]})";
    engine::files::WriteTextAtomic(dir.File("MoneyStorage.save"), money);
    engine::files::WriteTextAtomic(dir.File("PlayerStorage.save"), player);
    const std::string shop = engine::files::ReadText(dir.File("ShopStorage.save")).value_or("");

    const std::string second = RunHeadless(dir);
    EXPECT_EQ(second.find("not exitst"), std::string::npos) << second;
    for (const char* storage : {"MoneyStorage", "ShopStorage", "PlayerStorage"}) {
        SKYACE_GCC_STRING_PREPEND_BEGIN
        EXPECT_NE(second.find("'" + dir.File(std::string(storage) + ".save") + "' loaded."), std::string::npos);
        SKYACE_GCC_STRING_PREPEND_END
    }
    // Slots shows the length of the list: 4, although only the first and last slot of this record
    // hold a missile.
    EXPECT_NE(second.find("Body => Body_1\nWing => Wing_2\nTail => Tail_0\nGun => Gun_0\nSlots => [4]"),
              std::string::npos)
        << second;
    EXPECT_EQ(engine::files::ReadText(dir.File("MoneyStorage.save")).value_or(""), money);
    EXPECT_EQ(engine::files::ReadText(dir.File("PlayerStorage.save")).value_or(""), player);
    EXPECT_EQ(engine::files::ReadText(dir.File("ShopStorage.save")).value_or(""), shop);
}

TEST(HeadlessSave, AnUnreadableSaveIsKeptAsideAndTheGameStartsOnTheDefaults) {
    TempDir dir;
    // The object breaks off after the comma, so the text does not parse. Nothing is salvaged from
    // it: Body_1 is readable, yet the run reports Body_0.
    engine::files::WriteTextAtomic(dir.File("PlayerStorage.save"), R"({"Body":"Body_1",)");
    const std::string out = RunHeadless(dir);
    EXPECT_EQ(engine::files::ReadText(dir.File("PlayerStorage.save.corrupt")).value_or(""), R"({"Body":"Body_1",)");
    EXPECT_EQ(engine::files::ReadText(dir.File("PlayerStorage.save")).value_or(""), DefaultRecordOf("PlayerStorage"));
    EXPECT_NE(out.find("Body => Body_0"), std::string::npos) << out;
}

// The error lines of a run's output.
std::vector<std::string> ErrorLines(const std::string& output) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start < output.size()) {
        size_t end = output.find('\n', start);
        // A last line without a newline ends at the end of the text. The next start is then past
        // the size, which stops the loop.
        if (end == std::string::npos) end = output.size();
        const std::string line = output.substr(start, end - start);
        // rfind with position 0 tests only the start of the line, and 8 is the length of the
        // prefix with its space. Of a message that spans several lines, only the first is kept.
        if (line.rfind("[error] ", 0) == 0) out.push_back(line.substr(8));
        start = end + 1;
    }
    return out;
}

// This file parses, so the repair works field by field: Body and Slots fall back to defaults while
// Wing_2 and the 9 kills survive.
TEST(HeadlessSave, ALoadoutNamingAnUnknownBodyAndNoSlotsStartsOnTheDefaultsAndTheHangarOpens) {
    TempDir dir;
    const std::string file = dir.File("PlayerStorage.save");
    const std::string original = R"({"BaseLevel":0,"Kills":9,"TotalDamage":31.5,"Body":"Body_9","Wings":"Wing_2",)"
                                 R"("Tail":"Tail_0","Gun":"Gun_0","Color":"Color_3"})";
    engine::files::WriteTextAtomic(file, original);
    const std::string out = RunHeadless(dir);
    EXPECT_NE(out.find("Body => Body_0\nWing => Wing_2\nTail => Tail_0\nGun => Gun_0\nSlots => [4]"), std::string::npos)
        << out;
    // One line for each repair and nothing else going wrong, in the hangar or anywhere.
    const std::vector<std::string> expected = {
        "not exitst " + dir.File("MoneyStorage.save"),
        "not exitst " + dir.File("ShopStorage.save"),
        "'" + file + "': field 'Body': the string \"Body_9\" is no Body part of the catalogue; using the default 'Body_0'",
        "'" + file + "': field 'Slots': missing; using the default 4 slots",
        "kept the original file as '" + file + ".corrupt'",
    };
    // Comparing whole lists fixes the order as well: the two absent stores first, then both
    // repairs, then the kept copy.
    EXPECT_EQ(ErrorLines(out), expected) << out;
    EXPECT_EQ(engine::files::ReadText(file + ".corrupt").value_or(""), original);
    EXPECT_EQ(engine::files::ReadText(file).value_or(""),
              R"({"BaseLevel":0,"Kills":9,"TotalDamage":31.5,"Body":"Body_0","Wings":"Wing_2","Tail":"Tail_0",)"
              R"("Gun":"Gun_0","Color":"Color_3","Slots":["","","",""]})");
}

TEST(HeadlessSave, HandEditedFilesStartTheGameAreKeptAndTheNextQuitWritesValidOnes) {
    // The numbers sit just past a limit of their type. 1e10 exceeds a 32-bit int,
    // 18446744073709551615 is 2^64 - 1, and 1e39 is above the float maximum of about 3.4e38.
    // 4294967299 is 2^32 + 3, which would turn into a plausible 3 if cut to 32 bits. The bracket
    // and blank-filled texts are well-formed JSON, refused for depth and size alone.
    const struct {
        const char* file;
        std::string text;
        std::string error; // on a line that names the file
    } cases[] = {
        {"MoneyStorage.save", R"({"SoftMoney":1e10,"HardMoney":0})", "field 'SoftMoney': integer out of range"},
        {"MoneyStorage.save", R"({"SoftMoney":18446744073709551615})", "field 'SoftMoney': integer out of range"},
        {"PlayerStorage.save", R"({"TotalDamage":1e39})", "field 'TotalDamage': number out of range"},
        {"MoneyStorage.save", std::string(100000, '[') + std::string(100000, ']'), "nested deeper than 64 levels"},
        {"ShopStorage.save", "[" + std::string(2 * 1024 * 1024, ' ') + "]", "more than the 1048576 allowed"},
        {"ShopStorage.save", "[]", "the inventory lacked 20 of the game's entries"},
        {"PlayerStorage.save", R"({"Kills":2147483647,"Slots":["Missle_7","","",""]})", "field 'Slots[0]'"},
        {"preferences.json", R"({"CurrentLevel":4294967299,"sound":0})", "'CurrentLevel' is the number 4294967299"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.error);
        // A new directory for each case keeps the files of one case out of the next.
        TempDir dir;
        const std::string file = dir.File(c.file);
        engine::files::WriteTextAtomic(file, c.text);
        const std::string out = RunHeadless(dir);
        bool named = false;
        for (const std::string& line : ErrorLines(out)) {
            // File name and reason must stand on the same line; one such line among the errors is
            // enough.
            named |= line.find(file) != std::string::npos && line.find(c.error) != std::string::npos;
            EXPECT_LT(line.size(), 400u); // never the whole value
        }
        EXPECT_TRUE(named) << out.substr(0, 3000);
        EXPECT_EQ(engine::files::ReadText(file + ".corrupt").value_or("<none>"), c.text);
        // What the quit wrote starts the next run without a word about the file.
        const std::string again = RunHeadless(dir);
        // Only lines naming this file count, and a mention of its .corrupt copy would match too.
        // Errors about other things are let through.
        for (const std::string& line : ErrorLines(again)) EXPECT_EQ(line.find(file), std::string::npos) << line;
    }
}

TEST(HeadlessSave, AFolderWhereASaveBelongsIsReportedAndLeftAlone) {
    TempDir dir;
    std::filesystem::create_directory(dir.File("PlayerStorage.save"));
    const std::string out = RunHeadless(dir);
    EXPECT_NE(out.find("it is a folder, not a file"), std::string::npos) << out;
    EXPECT_NE(out.find("Body => Body_0"), std::string::npos) << out;
    EXPECT_NE(out.find("no save file was replaced"), std::string::npos) << out;
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("PlayerStorage.save")));
    // Nothing stood in the way of MoneyStorage.save, so its absence shows that one blocked path
    // holds back the other saves too.
    EXPECT_FALSE(engine::files::Exists(dir.File("MoneyStorage.save")));
}

} // namespace
