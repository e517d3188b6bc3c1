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
    int windowWidth = 540;        // portrait, as on a phone
    int windowHeight = 960;
    bool fullscreen = false;
    std::string screenshot;       // a PNG of the last frame, written when the run ends
    int benchFrames = 0;          // > 0: time this many frames of a battle and print the figures
    std::optional<int> level;     // start straight into this level (1 is the first)
    bool autoplay = false;        // a bot flies the player's aircraft
    int levels = 0;               // with --autoplay: play this many levels, then quit (0: on and on)
    bool circleOnly = false;      // with --autoplay: the bot circles the enemies and never fires
    std::string record;           // a CSV flight record of every physics step
    std::string screen;           // a screen pushed over the hangar once the game has started
    std::string script;           // a file of taps, drags, keys, waits and checks played as a player would
    bool help = false;
    std::vector<std::string> errors;
};

Options ParseOptions(int argc, char** argv);
std::string Usage();

} // namespace app
