/*
 * Turns the command line into an Options value and supplies the help text. Parsing does not stop
 * at a mistake: each one adds a message to errors and the loop goes on, so one run can report them
 * all. Checks on combinations come after the loop, when all flags are known, so the order of flags
 * does not matter. The caller has to look at errors before using the rest.
 */
#include "app/Options.h"

#include <cstdlib>
#include <stdexcept>

namespace app {

Options ParseOptions(int argc, char** argv) {
    Options o;
    // Takes the next argument as the flag's value and moves the loop's index past it, so that it
    // is not read as an option. The argument is taken whatever it looks like, which lets
    // "--run-for -5" reach the range check. With nothing left it records an error, and the empty
    // result leaves the option at its default.
    auto value = [&](int& i, const std::string& flag) -> std::optional<std::string> {
        if (i + 1 >= argc) {
            o.errors.push_back(flag + " needs a value");
            return std::nullopt;
        }
        return std::string(argv[++i]);
    };
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // The number conversions throw on text that is no number and on values too large for the
        // type. Those exceptions and the range checks' own end in the one handler below, which
        // names the flag.
        try {
            if (a == "--headless") o.headless = true;
            else if (a == "--help" || a == "-h") o.help = true;
            else if (a == "--data-dir") {
                if (auto v = value(i, a)) o.dataDir = *v;
            } else if (a == "--assets") {
                if (auto v = value(i, a)) o.assetsDir = *v;
            } else if (a == "--seed") {
                if (auto v = value(i, a)) o.seed = std::stoull(*v);
            } else if (a == "--run-for") {
                if (auto v = value(i, a)) {
                    double s = std::stod(*v);
                    // Zero is accepted here, unlike in the counts further down.
                    if (s < 0) throw std::invalid_argument("negative");
                    o.runFor = s;
                }
            } else if (a == "--window") {
                if (auto v = value(i, a)) {
                    size_t x = v->find('x');
                    if (x == std::string::npos) throw std::invalid_argument("no x");
                    size_t used = 0;
                    int w = std::stoi(v->substr(0, x), &used);
                    // The width must fill everything before the x: in "540x960" the x is at 3 and
                    // stoi used 3 characters, while "54a0x960" uses only 2 and is refused. The
                    // height is checked the same way against its own length.
                    if (used != x) throw std::invalid_argument("width");
                    std::string hs = v->substr(x + 1);
                    int h = std::stoi(hs, &used);
                    // Both sides must be from 16 to 16384 pixels, limits included.
                    if (used != hs.size() || w < 16 || h < 16 || w > 16384 || h > 16384)
                        throw std::invalid_argument("size");
                    o.windowWidth = w;
                    o.windowHeight = h;
                }
            } else if (a == "--fullscreen") {
                o.fullscreen = true;
            } else if (a == "--screenshot") {
                if (auto v = value(i, a)) o.screenshot = *v;
            } else if (a == "--bench-frames") {
                if (auto v = value(i, a)) {
                    int n = std::stoi(*v);
                    // Zero is refused because the stored 0 stands for no benchmark.
                    if (n <= 0) throw std::invalid_argument("not positive");
                    o.benchFrames = n;
                }
            } else if (a == "--screen") {
                if (auto v = value(i, a)) o.screen = *v;
            } else if (a == "--level") {
                if (auto v = value(i, a)) {
                    int k = std::stoi(*v);
                    // Only the lower limit can be checked here; how many levels there are is known
                    // once the scene is loaded, and ChooseLevel checks that.
                    if (k <= 0) throw std::invalid_argument("not positive");
                    o.level = k;
                }
            } else if (a == "--autoplay") {
                o.autoplay = true;
            } else if (a == "--autoplay-circle") {
                o.circleOnly = true;
            } else if (a == "--levels") {
                if (auto v = value(i, a)) {
                    int n = std::stoi(*v);
                    // The default of 0 means playing without end, so a given count has to be at
                    // least 1.
                    if (n <= 0) throw std::invalid_argument("not positive");
                    o.levels = n;
                }
            } else if (a == "--script") {
                if (auto v = value(i, a)) o.script = *v;
            } else if (a == "--record") {
                if (auto v = value(i, a)) o.record = *v;
            } else {
                // The argument after an unknown option is not skipped, so "--foo 3" gives two
                // errors, one for each word.
                o.errors.push_back("unknown option " + a);
            }
        } catch (const std::exception&) {
            o.errors.push_back("bad value for " + a);
        }
    }
    // A count above zero can only come from the flag itself, so this catches --levels given
    // without a bot to play them.
    if (o.levels > 0 && !o.autoplay) o.errors.push_back("--levels needs --autoplay");
    if (o.circleOnly && !o.autoplay) o.errors.push_back("--autoplay-circle needs --autoplay");
    if (o.headless && o.benchFrames > 0) o.errors.push_back("--bench-frames draws in the window: leave out --headless");
    // A script, the bot and the benchmark, which is flown by the bot, would each want to play the
    // game, so a script excludes the other two.
    if (!o.script.empty() && (o.autoplay || o.benchFrames > 0))
        o.errors.push_back("--script plays the game itself: leave out --autoplay and --bench-frames");
    if (o.headless && !o.screenshot.empty()) o.errors.push_back("--screenshot needs the window: leave out --headless");
    return o;
}

// Adjacent literals join into one string, so each line needs its own line break. The window size
// quoted here repeats the defaults in Options and has to change with them.
std::string Usage() {
    return "usage: skyace [options]\n"
           "  --headless          no window, no sound: the same game, as fast as the machine allows\n"
           "  --data-dir DIR      where saves, preferences and the log live (default: per-user folder)\n"
           "  --assets DIR        the game's content folder\n"
           "  --seed N            seed of the random numbers, for repeatable runs\n"
           "  --run-for SECONDS   run this much game time, then quit\n"
           "  --window WxH        the window's size in pixels (default 540x960)\n"
           "  --fullscreen        fill the screen\n"
           "  --screenshot FILE   write a PNG of the last frame when the run ends (needs the window)\n"
           "  --bench-frames N    draw N frames of a battle as fast as possible and print frame times\n"
           "  --level K           start straight into level K (1 is the first)\n"
           "  --screen NAME       open the screen NAME (e.g. ShopView) over the hangar once started\n"
           "  --autoplay          a bot flies the player's aircraft through the levels\n"
           "  --levels N          with --autoplay: play N levels, print how each went, then quit\n"
           "  --autoplay-circle   with --autoplay: the bot only circles the enemies, never firing\n"
           "  --record FILE       write every aircraft's flight, step by step, to a CSV file\n"
           "  --script FILE       play the game with a script of taps, drags, keys, waits and checks\n";
}

} // namespace app
