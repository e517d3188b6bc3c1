#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

// Command-line settings of one run.
struct Options {
    bool headless = false;
    std::string dataDir;
    std::string assetsDir;
    uint64_t seed = 0;
    std::optional<double> runFor; // seconds of game time
    bool help = false;
    std::vector<std::string> errors;
};

Options ParseOptions(int argc, char** argv);
std::string Usage();

} // namespace app
