// The headless bot as `skyace --headless --autoplay --levels 10 --seed 1` runs it: a new player's
// first ten levels, screens and all, at the game's frame rate of 60 per second. The figure is game
// time played per second of wall time; the start of the process itself (loading the program and its
// libraries) is not in it.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "BenchSupport.h"
#include "engine/Engine.h"
#include "engine/platform/Files.h"
#include "engine/ui/sdl/TtfFonts.h"
#include "game/GameTypes.h"
#include "game/core/StaticInstances.h"
#include "game/gameplay/autopilot/Autopilot.h"
#include "game/gameplay/autopilot/AutoplaySession.h"

namespace {

// A new player's data directory for one run, removed afterwards.
class FreshDataDir {
public:
    FreshDataDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "skyace-bench-bot-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a data directory for the bot");
        m_Path = pattern;
        engine::files::SetThrowawayFolder(m_Path); // as the game's own bot runs
    }
    ~FreshDataDir() {
        engine::files::SetThrowawayFolder("");
        std::error_code ec;
        std::filesystem::remove_all(m_Path, ec);
    }
    const std::string& path() const { return m_Path; }

private:
    std::string m_Path;
};

struct BotRun {
    double seconds = 0;
    int levels = 0;
    int kills = 0;
};

BotRun PlayLevels(int levels) {
    FreshDataDir data;
    engine::EngineOptions options = bench::QuietEngineOptions();
    options.dataDir = data.path();
    options.drawUi = false; // as a headless run: nothing shows the UI
    BotRun run;
    {
        engine::Engine engine(options);
        skyace::StaticInstances::Clear();
        skyace::RegisterGameTypes(engine.types());
        engine::InstallImageLoader();
        engine.LoadScene("Game");
        engine::GameObject* bot = engine.scene().CreateObject("Autoplay");
        bot->AddComponent<skyace::Autopilot>();
        auto* session = bot->AddComponent<skyace::AutoplaySession>();
        session->levels = levels;
        session->onLevelEnd = [&run](const skyace::LevelReport& r) {
            run.seconds += r.seconds;
            run.kills += r.kills;
            ++run.levels;
        };
        while (!session->Done()) engine.Step(1.0f / 60.0f);
        session->onLevelEnd = nullptr;
        engine.Shutdown();
    }
    skyace::StaticInstances::Clear();
    return run;
}

void BM_HeadlessBot(benchmark::State& state) {
    BotRun total;
    long runs = 0;
    for (auto _ : state) {
        BotRun r = PlayLevels(static_cast<int>(state.range(0)));
        total.seconds += r.seconds;
        total.kills += r.kills;
        total.levels += r.levels;
        ++runs;
    }
    // Game seconds per wall second: how many times faster than real time.
    state.counters["xRealTime"] = benchmark::Counter(total.seconds, benchmark::Counter::kIsRate);
    state.counters["gameSeconds"] = total.seconds / static_cast<double>(runs);
    state.counters["levels"] = static_cast<double>(total.levels) / static_cast<double>(runs);
    state.counters["kills"] = static_cast<double>(total.kills) / static_cast<double>(runs);
}
BENCHMARK(BM_HeadlessBot)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
