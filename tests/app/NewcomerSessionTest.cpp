// A newcomer's first session in a real window under Xvfb, played by a script through touches: the
// consent window, two levels, a rewarded video, the shop, a missile fitted and launched, sound
// off, quit. Then what the session left behind: the three save files, the preferences and the
// analytics log, and a screenshot of every screen (kept under the build tree for people to look at).
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/Files.h"
#include "engine/platform/sdl/SdlImage.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

std::optional<std::string> FindProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        fs::path candidate = fs::path(dir) / name;
        if (!dir.empty() && access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
    return std::nullopt;
}

// An X server of our own on a free display, gone with this object.
class VirtualDisplay {
public:
    bool Start(const std::string& program, std::string& why) {
        int fds[2];
        if (pipe(fds) != 0) return why = "no pipe", false;
        m_Pid = fork();
        if (m_Pid == 0) {
            close(fds[0]);
            std::string fd = std::to_string(fds[1]);
            execl(program.c_str(), program.c_str(), "-displayfd", fd.c_str(), "-screen", "0", "720x1280x24",
                  "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        if (m_Pid < 0) return close(fds[0]), why = "cannot start Xvfb", false;
        // Xvfb writes the display number it took once it is ready.
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        while (poll(&p, 1, 20000) > 0) {
            char c;
            if (read(fds[0], &c, 1) != 1 || c == '\n') break;
            number += c;
        }
        close(fds[0]);
        if (number.empty()) return why = "Xvfb did not report a display within 20 s", false;
        m_Display = ":" + number;
        return true;
    }
    ~VirtualDisplay() {
        if (m_Pid <= 0) return;
        kill(m_Pid, SIGTERM);
        waitpid(m_Pid, nullptr, 0);
    }
    const std::string& Display() const { return m_Display; }

private:
    pid_t m_Pid = -1;
    std::string m_Display;
};

std::string Quote(const std::string& s) {
    return "'" + s + "'";
}

int RunCommand(const std::string& command, std::string& output) {
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p) return -1;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0)
        output.append(buf.data(), n);
    int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The script's `print NAME` lines: what each label showed, in order.
struct Print {
    std::string name, text;
};
std::vector<Print> Prints(const std::string& output) {
    std::vector<Print> out;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        size_t at = line.find(": print ");
        if (line.rfind("script ", 0) != 0 || at == std::string::npos) continue;
        std::string rest = line.substr(at + 8);
        size_t quote = rest.find(" \"");
        if (quote == std::string::npos || rest.back() != '"') continue;
        out.push_back({rest.substr(0, quote), rest.substr(quote + 2, rest.size() - quote - 3)});
    }
    return out;
}

// Reads the prints in order, as the session made them.
class PrintReader {
public:
    explicit PrintReader(std::vector<Print> prints) : m_Prints(std::move(prints)) {}
    bool NextIs(const std::string& name) const {
        return m_Next < m_Prints.size() && m_Prints[m_Next].name == name;
    }
    std::string Text(const std::string& name) {
        while (m_Next < m_Prints.size() && m_Prints[m_Next].name != name)
            ++m_Next;
        if (m_Next == m_Prints.size()) {
            ADD_FAILURE() << "the session printed no (more) " << name;
            return "";
        }
        return m_Prints[m_Next++].text;
    }
    // Coin amounts are whole numbers below a thousand in this session (no "1.2K").
    int Number(const std::string& name) {
        std::string t = Text(name);
        size_t used = 0;
        int v = -1;
        try {
            v = std::stoi(t, &used);
        } catch (const std::exception&) {
        }
        if (used != t.size() || t.empty())
            ADD_FAILURE() << name << " showed '" << t << "', not a plain number";
        return v;
    }

private:
    std::vector<Print> m_Prints;
    size_t m_Next = 0;
};

json ReadJson(const fs::path& file) {
    auto text = engine::files::ReadText(file.string());
    if (!text) {
        ADD_FAILURE() << file << " is missing";
        return json();
    }
    try {
        return json::parse(*text);
    } catch (const std::exception& e) {
        ADD_FAILURE() << file << " is not JSON: " << e.what();
        return json();
    }
}

std::vector<json> ReadJsonLines(const fs::path& file) {
    std::vector<json> out;
    std::ifstream in(file);
    EXPECT_TRUE(in.good()) << file << " is missing";
    for (std::string line; std::getline(in, line);) {
        if (line.empty()) continue;
        try {
            out.push_back(json::parse(line));
        } catch (const std::exception& e) {
            ADD_FAILURE() << file << ": a line that is not JSON: " << line;
        }
    }
    return out;
}

// The event's short form: "design GET_MONEY_START", "progression LEVEL_000 Start", "ad Request
// RewardedVideo".
std::string Describe(const json& e) {
    std::string kind = e.value("kind", "");
    std::string out = kind + " " + e.value("name", "");
    if (kind == "progression") out += " " + e.value("status", "");
    if (kind == "ad") out += " " + e.value("adType", "");
    return out;
}

// Whether `wanted` occurs in `events` in this order (other events may come between).
bool InOrder(const std::vector<std::string>& events, const std::vector<std::string>& wanted,
             std::string& missing) {
    size_t i = 0;
    for (const std::string& w : wanted) {
        while (i < events.size() && events[i] != w)
            ++i;
        if (i == events.size()) {
            missing = w;
            return false;
        }
        ++i;
    }
    return true;
}

int CountOf(const std::vector<std::string>& events, const std::string& e) {
    return static_cast<int>(std::count(events.begin(), events.end(), e));
}

} // namespace

TEST(NewcomerSession, AFirstSessionInAWindowLeavesTheSavesPreferencesAndAnalyticsItShould) {
    std::optional<std::string> xvfb = FindProgram("Xvfb");
    if (!xvfb)
        GTEST_SKIP() << "Xvfb is not installed (scripts/setup installs it): the session in a real window is "
                        "not played";
    VirtualDisplay display;
    std::string why;
    ASSERT_TRUE(display.Start(*xvfb, why)) << why;

    const fs::path dir = fs::path(SKYACE_TEST_ARTIFACTS) / "newcomer-session";
    const fs::path data = dir / "data";
    fs::remove_all(dir);
    fs::create_directories(data);
    std::cout << "the session's screenshots and files go to " << dir.string() << std::endl;

    // Short adverts keep the session brisk, and the simulated network fills and shows every one: the
    // script taps the hangar's video once and expects it to play, while the random draw that makes a
    // show fail depends on how many frames real time allowed (failed shows have tests of their own).
    // The window is the phone-sized default. In a sanitizer
    // build the leak check stays off for this one run: X11's client libraries keep blocks of their own
    // past the end (libdbus), and their threads have crashed the check's stopping of the process; the
    // offscreen tests check the game's own memory.
    std::string command =
        "cd " + Quote(dir.string()) + " && env DISPLAY=" + display.Display() +
        " SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy SKYACE_AD_LENGTH=2 SKYACE_AD_LATENCY=0.3 SKYACE_AD_PROFILE=always-fill " +
        "ASAN_OPTIONS=detect_leaks=0 " +
        Quote(SKYACE_BINARY) + " --data-dir " + Quote(data.string()) + " --seed 1 --script " +
        Quote(std::string(SKYACE_TEST_FIXTURES) + "/scripts/newcomer.script");
    std::string output;
    int code = RunCommand(command, output);
    { std::ofstream(dir / "output.txt") << output; }
    ASSERT_EQ(code, 0) << "the session failed; its output (also in " << (dir / "output.txt").string()
                       << "):\n"
                       << output.substr(output.size() > 12000 ? output.size() - 12000 : 0);
    ASSERT_NE(output.find("video: x11"), std::string::npos) << "the game did not run in the X window";

    // What the labels showed, step by step: every coin earned and spent adds up.
    PrintReader prints(Prints(output));
    int coins = prints.Number("StartView/Coins/Value");
    EXPECT_EQ(coins, 200) << "a newcomer starts with 200 coins";
    int defeats = 0;
    while (prints.NextIs("FailView/Panel/Coins/Value")) {
        coins += prints.Number("FailView/Panel/Coins/Value");
        ++defeats;
    }
    int reward1 = prints.Number("CompleteView/Panel/Coins/Value");
    EXPECT_GE(reward1, 100) << "a victory pays at least a kill";
    coins += reward1;
    EXPECT_EQ(prints.Number("StartView/Coins/Value"), coins) << "collecting level 1's reward";
    coins += 200;
    EXPECT_EQ(prints.Number("StartView/Coins/Value"), coins) << "the hangar's rewarded video";
    int tailPrice = prints.Number("TabTailItem[2]/Price");
    EXPECT_EQ(tailPrice, 450);
    const bool shopVideo = output.find("short of coins: a video in the shop") != std::string::npos;
    if (shopVideo) {
        coins += 200;
        EXPECT_EQ(prints.Number("ShopView/Coins/Value"), coins) << "the shop's rewarded video";
    }
    coins -= tailPrice;
    EXPECT_EQ(prints.Number("ShopView/Coins/Value"), coins) << "buying the tail";
    coins -= prints.Number("TabMissleItem[1]/Price");
    EXPECT_EQ(prints.Number("ShopView/Coins/Value"), coins) << "buying a missile";
    EXPECT_EQ(prints.Text("Missle/CountBadge/Count"), "1") << "one missile fitted for level 2";
    EXPECT_EQ(prints.Text("Missle/CountBadge/Count"), "0") << "the missile was launched";
    const bool won2 = prints.Text("Panel/Title") == "VICTORY!";
    coins += prints.Number("Panel/Coins/Value");
    EXPECT_EQ(prints.Number("StartView/Coins/Value"), coins) << "collecting level 2's reward";
    std::cout << "level 1 after " << defeats << " defeat(s), level 2 " << (won2 ? "won" : "lost") << ", "
              << (shopVideo ? "a second video watched for the coins, " : "") << coins << " coins at the end"
              << std::endl;

    // The three save files.
    json money = ReadJson(data / "MoneyStorage.save");
    EXPECT_EQ(money.value("SoftMoney", -1), coins);
    EXPECT_EQ(money.value("HardMoney", -1), 0);

    json shipped = ReadJson(fs::path(SKYACE_ASSETS_DIR) / "resources/Storages/ShopStorage.json")["m_Data"];
    json shop = ReadJson(data / "ShopStorage.save");
    ASSERT_TRUE(shop.is_array());
    ASSERT_EQ(shop.size(), shipped.size()) << "every shop entry is saved";
    for (size_t i = 0; i < shop.size(); ++i) {
        const std::string name = shipped[i]["Name"];
        SCOPED_TRACE(name);
        EXPECT_EQ(shop[i]["Name"], name);
        EXPECT_EQ(shop[i]["Price"], shipped[i]["Price"]);
        EXPECT_EQ(shop[i]["MaxCount"], shipped[i]["MaxCount"]);
        const int bought = name == "Tail_1" || name == "Missle_0" ? 1 : 0;
        const int launched = name == "Missle_0" ? 1 : 0;
        EXPECT_EQ(shop[i]["CurrentCount"], shipped[i]["CurrentCount"].get<int>() + bought - launched);
    }

    json player = ReadJson(data / "PlayerStorage.save");
    EXPECT_EQ(player.value("Body", ""), "Body_0");
    EXPECT_EQ(player.value("Wings", ""), "Wing_0");
    EXPECT_EQ(player.value("Tail", ""), "Tail_1") << "the bought tail is fitted";
    EXPECT_EQ(player.value("Gun", ""), "Gun_0");
    EXPECT_EQ(player.value("Color", ""), "Color_0");
    EXPECT_EQ(player["Slots"], json::array({"", "", "", ""})) << "the launched missile left its slot";
    const int kills = player.value("Kills", -1);
    EXPECT_GE(kills, 1);

    // The preferences, written at once.
    json prefs = ReadJson(data / "preferences.json");
    const int victories = 1 + (won2 ? 1 : 0);
    EXPECT_EQ(prefs.value("gdpr", -1), 1) << "consent was given";
    EXPECT_EQ(prefs.value("sound", -1), 0) << "sound was switched off";
    EXPECT_EQ(prefs.value("vibrate", -1), 1);
    EXPECT_EQ(prefs.value("CurrentLevel", -1), victories);
    EXPECT_EQ(prefs.value("LevelCount", -1), victories);

    // The analytics log: the session's moments in order, and a kill event for every kill.
    std::vector<std::string> events;
    for (const json& e : ReadJsonLines(data / "analytics.jsonl"))
        events.push_back(Describe(e));
    std::vector<std::string> wanted = {
        "progression LEVEL_000 Start",
        "progression LEVEL_000 Complete",
        "ad Request RewardedVideo",
        "impression rewarded",
        "design GET_MONEY_START",
        "design SHOP",
        "design BUY [Tail_1]",
        "design BUY [Missle_0]",
        "progression LEVEL_001 Start",
        won2 ? "progression LEVEL_001 Complete" : "progression LEVEL_001 Fail"};
    std::string missing;
    EXPECT_TRUE(InOrder(events, wanted, missing))
        << "no '" << missing << "' where it belongs in the analytics log";
    EXPECT_EQ(CountOf(events, "progression LEVEL_000 Start"), defeats + 1);
    EXPECT_EQ(CountOf(events, "progression LEVEL_000 Fail"), defeats);
    EXPECT_EQ(CountOf(events, "design GET_MONEY_SHOP"), shopVideo ? 1 : 0);
    EXPECT_EQ(CountOf(events, "ad Show RewardedVideo"), shopVideo ? 2 : 1)
        << "each video watched to its end paid";
    std::vector<std::string> killEvents;
    for (int k = 1; k <= kills; ++k)
        killEvents.push_back("design KILL_" + std::to_string(k));
    EXPECT_TRUE(InOrder(events, killEvents, missing))
        << "no '" << missing << "': the lifetime kills are " << kills;
    EXPECT_EQ(CountOf(events, "design KILL_" + std::to_string(kills + 1)), 0);

    // A screenshot of each screen, in the window's size, with something drawn on it.
    std::vector<std::string> shots = {"01-consent",      "02-hangar",         "03-battle",
                                      "05-victory",      "06-advert",         "07-shop",
                                      "08-shop-missile", "09-missile-select", "10-hangar-fitted",
                                      "11-missile",      "12-result-2",       "13-sound-off"};
    if (defeats > 0) shots.push_back("04-defeat");
    for (const std::string& shot : shots) {
        SCOPED_TRACE(shot);
        std::string error;
        auto image = engine::LoadPng((dir / "shots" / (shot + ".png")).string(), &error);
        ASSERT_TRUE(image.has_value()) << error;
        EXPECT_EQ(image->width, 540);
        EXPECT_EQ(image->height, 960);
        std::set<uint32_t> colours;
        for (size_t i = 0; i + 3 < image->pixels.size() && colours.size() < 64; i += 4 * 97)
            colours.insert(image->pixels[i] | image->pixels[i + 1] << 8 | image->pixels[i + 2] << 16);
        EXPECT_GE(colours.size(), 64u) << "a nearly blank picture";
    }
    EXPECT_FALSE(fs::exists(dir / "shots" / "failure.png"));
}
