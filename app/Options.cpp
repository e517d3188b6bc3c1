#include "app/Options.h"

#include <cstdlib>
#include <stdexcept>

namespace app {

Options ParseOptions(int argc, char** argv) {
    Options o;
    auto value = [&](int& i, const std::string& flag) -> std::optional<std::string> {
        if (i + 1 >= argc) {
            o.errors.push_back(flag + " needs a value");
            return std::nullopt;
        }
        return std::string(argv[++i]);
    };
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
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
                    if (s < 0) throw std::invalid_argument("negative");
                    o.runFor = s;
                }
            } else {
                o.errors.push_back("unknown option " + a);
            }
        } catch (const std::exception&) {
            o.errors.push_back("bad value for " + a);
        }
    }
    return o;
}

std::string Usage() {
    return "usage: skyace [options]\n"
           "  --headless          no window, no sound: the same game, as fast as the machine allows\n"
           "  --data-dir DIR      where saves, preferences and the log live (default: per-user folder)\n"
           "  --assets DIR        the game's content folder\n"
           "  --seed N            seed of the random numbers, for repeatable runs\n"
           "  --run-for SECONDS   run this much game time, then quit\n";
}

} // namespace app
