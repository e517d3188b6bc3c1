#include <gtest/gtest.h>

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
    ASSERT_TRUE(log.has_value());
    EXPECT_NE(log->find("Initialize"), std::string::npos);
    EXPECT_NE(r.output.find("Initialize"), std::string::npos); // stderr too
}

TEST(CommandLine, BadArgumentsAreRefusedWithTheUsage) {
    for (const char* args : {"--bogus", "--seed", "--run-for soon", "--run-for -1"}) {
        RunResult r = RunGame(args);
        EXPECT_EQ(r.exitCode, 2) << args;
        EXPECT_NE(r.output.find("usage: skyace"), std::string::npos) << args;
    }
    EXPECT_EQ(RunGame("--help").exitCode, 0);
}
