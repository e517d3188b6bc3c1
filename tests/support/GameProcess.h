#pragma once
#include <string>

namespace testing_support {

struct RunResult {
    int exitCode;
    std::string output; // stdout and stderr
};

// Runs the game binary with the given arguments, no display and no sound card.
RunResult RunGame(const std::string& args);

} // namespace testing_support
