#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/Files.h"
#include "support/EngineFixture.h"
#include "support/GameProcess.h"

using namespace testing_support;
using nlohmann::json;

namespace {

const char* const kFiles[] = {"MoneyStorage.save", "ShopStorage.save", "PlayerStorage.save"};

// Save files from an earlier run, in another layout than the game writes (indented), so that each
// file after a cut shows whether it is the old one or the game's new one.
std::map<std::string, std::string> OldFiles() {
    auto record = [](const char* storage) {
        auto text = engine::files::ReadText(std::string(SKYACE_ASSETS_DIR) + "/resources/Storages/" + storage + ".json");
        return json::parse(text.value_or("{}"))["m_Data"];
    };
    json money = record("MoneyStorage");
    money["SoftMoney"] = 4321;
    json player = record("PlayerStorage");
    player["Kills"] = 17;
    player["Slots"][0] = "Missle_0";
    json shop = record("ShopStorage");
    return {{"MoneyStorage.save", money.dump(2)}, {"ShopStorage.save", shop.dump(2)}, {"PlayerStorage.save", player.dump(2)}};
}

struct GameRun {
    int exitCode = 0;
    std::string output;
    std::string restartProblem; // after a cut: what went wrong when the game started again
    std::map<std::string, std::string> files; // after the run; "<missing>" when gone
    std::vector<std::string> leftovers;      // other files in the data folder
};

// One start of the game on a data folder holding the old files: a moment in the hangar, then quit,
// which saves. With killAt > 0 the game is killed at that step of its saving.
GameRun RunOnOldFiles(int killAt, const std::string& stepsFile = "") {
    TempDir dir;
    for (auto& [name, text] : OldFiles()) engine::files::WriteTextAtomic(dir.File(name), text);
    std::string env = "SDL_AUDIODRIVER=dummy LD_PRELOAD='" SKYACE_KILL_AT_SAVE_STEP "' SKYACE_DATA_DIR_REAL='" +
                      std::filesystem::canonical(dir.path()).string() + "'";
    // The preloaded library comes before a sanitizer runtime in the library list; that is fine here.
    env += " ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0";
    if (killAt > 0) env += " SKYACE_KILL_AT=" + std::to_string(killAt);
    if (!stepsFile.empty()) env += " SKYACE_SAVE_STEPS='" + stepsFile + "'";
    const std::string args = "--headless --run-for 0.1 --seed 3 --assets '" SKYACE_ASSETS_DIR "' --data-dir '" + dir.path() + "'";
    RunResult r = RunGame(args, env);
    GameRun run{r.exitCode, r.output, {}, {}, {}};
    for (const char* name : kFiles) run.files[name] = engine::files::ReadText(dir.File(name)).value_or("<missing>");

    if (killAt > 0) {
        // The game starts again on what the cut left: every file loads, nothing is refused.
        RunResult again = RunGame(args, "SDL_AUDIODRIVER=dummy");
        run.output += "\n--- started again ---\n" + again.output;
        if (again.exitCode != 0) run.restartProblem = "exit code " + std::to_string(again.exitCode);
        for (const char* name : kFiles) {
            std::string file = "'";
            file += dir.File(name);
            file += "' ";
            if (again.output.find(file + "loaded.") == std::string::npos) run.restartProblem += std::string(" ") + name + " not loaded";
            if (again.output.find(file + "refused") != std::string::npos) run.restartProblem += std::string(" ") + name + " refused";
        }
    }
    for (auto& entry : std::filesystem::directory_iterator(dir.path())) {
        const std::string name = entry.path().filename().string();
        if (name.find(".save") != std::string::npos && !run.files.count(name)) run.leftovers.push_back(name);
    }
    return run;
}

std::vector<std::string> ReadLines(const std::string& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Kills the game at every step of its save (opening, writing — cut half-way —, flushing, syncing,
// closing and renaming each file, and syncing the folder) and checks after each cut that every save
// file is whole: the old one or the new one, never a torn or empty file; and that the game then starts
// and loads all three.
TEST(InterruptedSave, AGameKilledAtAnyStepOfItsSaveLeavesTheOldOrTheNewFilesAndStartsAgain) {
    const auto old = OldFiles();
    TempDir scratch;
    const std::string stepsFile = scratch.File("steps.txt");
    const GameRun clean = RunOnOldFiles(0, stepsFile);
    ASSERT_EQ(clean.exitCode, 0) << clean.output;
    const std::vector<std::string> steps = ReadLines(stepsFile);
    // Each of the three files is written, flushed, synced, closed and renamed.
    ASSERT_GE(steps.size(), 3u * 5u) << "the save steps were not seen; is the library preloaded?\n" << clean.output;
    for (const char* name : kFiles) ASSERT_NE(clean.files.at(name), old.at(name)) << name << " was not rewritten";

    // The cuts are independent runs: a few at a time.
    const size_t parallel = 4;
    std::vector<GameRun> results(steps.size());
    for (size_t first = 0; first < steps.size(); first += parallel) {
        std::vector<std::future<GameRun>> batch;
        for (size_t k = first; k < std::min(first + parallel, steps.size()); ++k)
            batch.push_back(std::async(std::launch::async, RunOnOldFiles, int(k + 1), ""));
        for (size_t i = 0; i < batch.size(); ++i) results[first + i] = batch[i].get();
    }

    for (size_t k = 0; k < steps.size(); ++k) {
        const GameRun& r = results[k];
        SCOPED_TRACE("killed at step " + steps[k]);
        // Killed: the shell reports the signal as 137, or hands it on.
        EXPECT_TRUE(r.exitCode == -1 || r.exitCode == 128 + 9) << "the game was not killed\n" << r.output;
        EXPECT_EQ(r.restartProblem, "") << r.output;
        for (const char* name : kFiles) {
            const std::string& text = r.files.at(name);
            EXPECT_TRUE(text == old.at(name) || text == clean.files.at(name)) << name << " is neither the old nor the new file:\n" << text;
        }
        EXPECT_TRUE(r.leftovers.empty()) << "left behind: " << r.leftovers.front();
    }
}

} // namespace
