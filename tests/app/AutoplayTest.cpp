/*
 * Plays the game as a separate headless process, with the bot flying in all but the last test, and
 * judges each run from outside: by its exit code, its "level " and "summary " lines, the CSV
 * flight record or the saved preferences. Lines() picks the wanted rows out of a text, and their
 * number is asserted before one is indexed.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/Files.h"
#include "support/EngineFixture.h"
#include "support/GameProcess.h"

using testing_support::RunGame;
using testing_support::RunResult;
using testing_support::TempDir;

namespace {

// The lines of a run's output that start with `prefix`.
std::vector<std::string> Lines(const std::string& output, const std::string& prefix) {
    std::vector<std::string> out;
    std::istringstream in(output);
    // rfind with position 0 can match only at the start, so a line that merely contains the prefix
    // is left out.
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0) out.push_back(line);
    return out;
}

} // namespace

TEST(Autoplay, EveryLevelIsDecidedAndTheSameSeedGivesTheSameSummary) {
    RunResult first = RunGame("--headless --autoplay --levels 6 --seed 1");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    auto levels = Lines(first.output, "level ");
    ASSERT_EQ(levels.size(), 6u) << first.output;
    for (auto& line : levels) {
        EXPECT_TRUE(line.find(" won ") != std::string::npos || line.find(" lost ") != std::string::npos) << line;
    }
    // The level number counts from 1 and the index from 0, so the third level prints as "level 3
    // index 2".
    EXPECT_EQ(levels[0].rfind("level 1 index 0 won ", 0), 0u) << levels[0]; // a new player starts at the first
    auto summary = Lines(first.output, "summary ");
    ASSERT_EQ(summary.size(), 1u);
    EXPECT_NE(summary[0].find("levels 6 "), std::string::npos) << summary[0];
    EXPECT_NE(summary[0].find("undecided 0 "), std::string::npos) << summary[0];

    // Whole lines are compared, so the figures in them, such as the time, must repeat along with
    // the results.
    RunResult again = RunGame("--headless --autoplay --levels 6 --seed 1");
    EXPECT_EQ(Lines(again.output, "summary "), summary);
    EXPECT_EQ(Lines(again.output, "level "), levels);
}

TEST(Autoplay, TheFlightRecordHasARowPerAircraftAndStepAndOneForTheKill) {
    TempDir dir;
    std::string file = dir.File("flight.csv");
    RunResult r = RunGame("--headless --autoplay --levels 1 --seed 2 --record '" + file + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    auto text = engine::files::ReadText(file);
    ASSERT_TRUE(text.has_value());
    auto header = Lines(*text, "step,");
    ASSERT_EQ(header.size(), 1u);
    EXPECT_EQ(header[0], "step,time,level,id,kind,x,y,z,fx,fy,fz,tortle,roll,armor,total_armor,target");
    size_t players = 0, enemies = 0, kills = 0;
    std::istringstream in(*text);
    for (std::string line; std::getline(in, line);) {
        // Each comparison adds 0 or 1. The commas on both sides make the word fill a whole field;
        // the last column, target, has no comma after it and is not counted.
        players += line.find(",player,") != std::string::npos;
        enemies += line.find(",enemy,") != std::string::npos;
        kills += line.find(",kill,") != std::string::npos;
    }
    EXPECT_GT(players, 100u);
    EXPECT_GT(enemies, 100u);
    EXPECT_GE(kills, 1u);
}

// The enemies fight back: a pilot who only circles among them without firing is brought down on
// the third level, mostly within a minute and a half.
TEST(Autoplay, ABotThatNeverFiresLosesTheThirdLevelWithinAboutNinetySeconds) {
    int quick = 0;
    for (int seed = 1; seed <= 5; ++seed) {
        SCOPED_TRACE(seed);
        RunResult r = RunGame("--headless --autoplay --autoplay-circle --level 3 --levels 1 --seed " +
                              std::to_string(seed));
        ASSERT_EQ(r.exitCode, 0) << r.output;
        auto levels = Lines(r.output, "level ");
        ASSERT_EQ(levels.size(), 1u) << r.output;
        EXPECT_EQ(levels[0].rfind("level 1 index 2 lost kills 0/", 0), 0u) << levels[0];
        // The offset 5 is the length of "time ", so stof starts at the number itself: "time 72.5"
        // gives 72.5.
        float seconds = std::stof(levels[0].substr(levels[0].rfind("time ") + 5));
        quick += seconds <= 90.0f;
    }
    // Each of the five seeds must end in a loss without a kill, but three losses within 90 seconds
    // are enough, which leaves room for two slower ones.
    EXPECT_GE(quick, 3);
}

TEST(Autoplay, TheBotAnswersTheFirstStartConsentWindowAsAPlayerWould) {
    TempDir dir;
    // The fresh data folder holds no earlier answer, so the consent window comes up and the bot
    // has to accept it.
    RunResult r = RunGame("--headless --autoplay --levels 1 --seed 2 --assets '" SKYACE_ASSETS_DIR "' --data-dir '" +
                          dir.path() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("consent window answered with Accept"), std::string::npos) << r.output;
    auto prefs = engine::files::ReadText(dir.File("preferences.json")).value_or("");
    EXPECT_NE(prefs.find("\"gdpr\":1"), std::string::npos) << prefs;
}

TEST(Autoplay, LevelsWithoutTheBotAreRefused) {
    RunResult r = RunGame("--headless --levels 3");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find("--levels needs --autoplay"), std::string::npos);
}
