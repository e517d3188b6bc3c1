/*
 * Starts the game with different command lines and checks what a caller can see: the exit code,
 * the printed text and the files left in the data folder. In these tests a run that finishes exits
 * with 0, a refused command line with 2, and a window that cannot be opened with 1. InDir()
 * supplies the assets and a temporary data folder to the runs that need both.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/platform/Files.h"
#include "support/EngineFixture.h"
#include "support/GameProcess.h"

using testing_support::RunGame;
using testing_support::RunResult;
using testing_support::TempDir;

TEST(CommandLine, AHeadlessRunForSomeGameTimeEndsAndLogsIntoTheDataDirectory) {
    TempDir dir;
    RunResult r = RunGame("--headless --run-for 0.5 --seed 3 --data-dir '" + dir.path() + "'");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    auto log = engine::files::ReadText(dir.File("skyace.log"));
    // This has to be fatal, because the next check dereferences the optional.
    ASSERT_TRUE(log.has_value());
    EXPECT_NE(log->find("Initialize"), std::string::npos);
    EXPECT_NE(r.output.find("Initialize"), std::string::npos); // stderr too
}

TEST(CommandLine, BadArgumentsAreRefusedWithTheUsage) {
    // The cases cover an unknown option, missing values, values that do not parse or are out of
    // range (levels count from 1, so 0 is refused), and options that do not go together.
    for (const char* args : {"--bogus", "--seed", "--run-for soon", "--run-for -1", "--window 90by160", "--window 8x8",
                             "--level 0", "--bench-frames 0", "--headless --bench-frames 5",
                             "--headless --screenshot x.png", "--headless --autoplay-circle", "--script",
                             "--script s.script --autoplay"}) {
        RunResult r = RunGame(args);
        EXPECT_EQ(r.exitCode, 2) << args;
        EXPECT_NE(r.output.find("usage: skyace"), std::string::npos) << args;
    }
    // Asking for the help is not an error, so it exits with 0 where the refusals above give 2.
    EXPECT_EQ(RunGame("--help").exitCode, 0);
}

namespace {
// The leading space lets the result be appended straight to other arguments, and the quotes keep a
// path with spaces in one piece.
std::string InDir(const TempDir& dir) {
    return " --assets '" SKYACE_ASSETS_DIR "' --data-dir '" + dir.path() + "'";
}
} // namespace

TEST(CommandLine, ALevelNumberStartsStraightIntoThatBattleInTheWindow) {
    TempDir dir;
    RunResult r = RunGame("--level 3 --run-for 0.3 --window 90x160 --screenshot '" + dir.File("shot.png") + "'" + InDir(dir));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // The command line counts levels from 1, while the level asset and the saved CurrentLevel
    // count from 0, so --level 3 gives Level_2 here and 2 in the preferences below.
    EXPECT_NE(r.output.find("in battle: level 3 (Levels/Level_2)"), std::string::npos) << r.output;
    EXPECT_TRUE(engine::files::Exists(dir.File("shot.png")));
    auto prefs = engine::files::ReadText(dir.File("preferences.json")).value_or("");
    EXPECT_NE(prefs.find("\"CurrentLevel\":2"), std::string::npos) << prefs;
    // A missing file would also lack "gdpr"; the CurrentLevel check above shows that the
    // preferences were written.
    EXPECT_EQ(prefs.find("gdpr"), std::string::npos) << "the consent question is put off, not answered";
}

TEST(CommandLine, AHeadlessRunMapsNoWindowLibraryAndAWindowedOneLoadsThemThroughItsModule) {
    TempDir dir;
    // The dynamic loader names every library it maps.
    const std::string listLibraries = "SDL_AUDIODRIVER=dummy LD_DEBUG=libs";
    RunResult headless = RunGame("--headless --run-for 0" + InDir(dir), listLibraries);
    ASSERT_EQ(headless.exitCode, 0) << headless.output;
    // This is the control for the checks below: libstdc++ must be listed, or the absence of SDL
    // would only mean that the loader printed nothing.
    EXPECT_NE(headless.output.find("libstdc++"), std::string::npos) << "the loader listed nothing";
    EXPECT_EQ(headless.output.find("libSDL2"), std::string::npos) << headless.output;
    EXPECT_EQ(headless.output.find("skyace_window.so"), std::string::npos);
    RunResult window = RunGame("--run-for 0 --window 90x160" + InDir(dir), listLibraries);
    ASSERT_EQ(window.exitCode, 0) << window.output;
    EXPECT_NE(window.output.find("skyace_window.so"), std::string::npos);
    EXPECT_NE(window.output.find("libSDL2"), std::string::npos);
}

TEST(CommandLine, ABinaryWithoutItsWindowModuleSaysSoAndStillRunsHeadless) {
    TempDir dir;
    // The binary is copied without its window module into an otherwise unused folder, so loading
    // the module fails there.
    const std::string alone = dir.File("skyace");
    std::filesystem::copy_file(SKYACE_BINARY, alone);
    std::filesystem::permissions(alone, std::filesystem::perms::owner_exec, std::filesystem::perm_options::add);
    // The arguments passed in begin with a space because they are joined directly to "--run-for
    // 0".
    auto run = [&](const std::string& args) {
        return RunGame("--run-for 0" + args + InDir(dir), "SDL_AUDIODRIVER=dummy", alone);
    };
    RunResult window = run(" --window 90x160");
    // The command line itself is valid, so this is exit code 1 and not the 2 of a refused one.
    EXPECT_EQ(window.exitCode, 1);
    EXPECT_NE(window.output.find("cannot open the game's window: cannot load the window module"), std::string::npos)
        << window.output;
    EXPECT_NE(window.output.find("skyace_window.so"), std::string::npos) << window.output;
    EXPECT_EQ(run(" --headless").exitCode, 0);
}

TEST(CommandLine, ALevelThatDoesNotExistIsRefused) {
    TempDir dir;
    // 13 is a well-formed number, unlike the bad values above, but lies past the last level; the
    // message gives the range as the player counts it, from 1.
    RunResult r = RunGame("--level 13 --window 90x160" + InDir(dir));
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find("there is no level 13: the game has levels 1 to 12"), std::string::npos) << r.output;
}

TEST(CommandLine, TheFrameBenchmarkTimesABattleAndLeavesThePlayersSavesAlone) {
    // InDir() is not used here because it would add --data-dir, and the last check needs the
    // folder the benchmark picks without one.
    RunResult r = RunGame("--bench-frames 5 --level 2 --window 90x160 --assets '" SKYACE_ASSETS_DIR "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("in battle: level 2"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("bench 90x160"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("frames 5: median"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("99th percentile"), std::string::npos);
    EXPECT_NE(r.output.find("draw calls per frame"), std::string::npos);
    EXPECT_NE(r.output.find("data directory /tmp/skyace-autoplay-"), std::string::npos)
        << "without --data-dir the benchmark plays in a scratch folder";
}

TEST(CommandLine, AScreenNamedOnTheCommandLineOpensOverTheHangar) {
    TempDir dir;
    RunResult r = RunGame("--headless --run-for 0.3 --screen ShopView" + InDir(dir));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // Only the top of the view stack stays live, so the destruction of StartView shows that the
    // hangar was there first and gave way to ShopView.
    EXPECT_NE(r.output.find("Destroy => StartView"), std::string::npos) << r.output;
    RunResult bad = RunGame("--headless --run-for 0.3 --screen NoSuchView" + InDir(dir));
    // An unknown screen name is reported and the run still ends normally, whereas --screen with no
    // name at all is refused with 2.
    EXPECT_EQ(bad.exitCode, 0) << bad.output;
    EXPECT_NE(bad.output.find("--screen NoSuchView: "), std::string::npos) << bad.output;
    EXPECT_EQ(RunGame("--screen").exitCode, 2);
}
