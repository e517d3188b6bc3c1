#pragma once
#include <string>

namespace testing_support {

struct RunResult {
    int exitCode;
    std::string output; // stdout and stderr
};

// Runs the game binary with the given arguments, no display and no sound card (or the sound setting
// `audioEnv` names, e.g. SDL's disk driver writing to a file).
// `binary` is the game's own build unless named.
RunResult RunGame(const std::string& args, const std::string& audioEnv = "SDL_AUDIODRIVER=dummy",
                  const std::string& binary = SKYACE_BINARY);

} // namespace testing_support
