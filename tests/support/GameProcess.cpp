/*
 * Runs the game through a shell and gathers its output, reading the pipe to its end before pclose
 * waits, since a child facing a full pipe would never exit.
 */
#include "support/GameProcess.h"

#include <array>
#include <cstdio>
#include <sys/wait.h>

namespace testing_support {

RunResult RunGame(const std::string& args, const std::string& audioEnv, const std::string& binary) {
    std::string cmd = "SDL_VIDEODRIVER=offscreen " + audioEnv + " '" + binary + "' " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return {-1, ""};
    std::string out;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
    int status = pclose(p);
    // Without a normal exit the code is -1, as when popen fails.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

} // namespace testing_support
