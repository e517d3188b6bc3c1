#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

#include "engine/platform/Files.h"
#include "support/EngineFixture.h"

using testing_support::TempDir;

namespace {
struct RunResult {
    int exitCode;
    std::string output;
};

// Runs the game binary with the given arguments, no display and no sound card.
RunResult RunGame(const std::string& args) {
    std::string cmd = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" + std::string(SKYACE_BINARY) + "' " + args +
                      " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return {-1, ""};
    std::string out;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
    int status = pclose(p);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}
} // namespace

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
