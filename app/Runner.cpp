#include "app/Runner.h"

#include <iostream>

#include "app/Autoplay.h"
#include "app/BenchBattle.h"
#include "app/FrameBench.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/MainLoop.h"
#include "engine/platform/sdl/SdlBackend.h"
#include "engine/platform/sdl/SdlHaptics.h"

namespace app {

std::unique_ptr<engine::Backend> CreateBackend(const Options& options, engine::Engine& engine) {
    if (options.headless) return std::make_unique<engine::HeadlessBackend>();
    engine::WindowSettings w;
    w.width = options.windowWidth;
    w.height = options.windowHeight;
    w.fullscreen = options.fullscreen;
    w.vsync = options.benchFrames == 0;
    try {
        auto backend = std::make_unique<engine::SdlBackend>(w);
        engine.SetHaptics(std::make_unique<engine::SdlHaptics>());
        return backend;
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("cannot open the game's window: ") + e.what() + " (--headless runs without one)");
        return nullptr;
    }
}

namespace {
// Level numbers on the command line count from 1; the stored index of the level to play from 0.
void StartAt(engine::Engine& engine, int level) {
    engine.prefs().SetInt("CurrentLevel", level - 1);
    engine::Log::Info("starting at level " + std::to_string(level));
}
} // namespace

int RunGame(engine::Engine& engine, engine::Backend& backend, const Options& options,
            const volatile std::sig_atomic_t* stop) {
    if (options.level) StartAt(engine, *options.level);
    if (options.benchFrames > 0 && !options.level) BuildBenchBattle(engine);
    else engine.LoadScene("Game");

    std::unique_ptr<AutoplayRun> autoplay;
    if (options.autoplay || !options.record.empty()) autoplay = std::make_unique<AutoplayRun>(engine, options, std::cout);
    if (options.autoplay && options.headless) return autoplay->RunHeadless(stop);

    if (options.benchFrames > 0) {
        auto* window = dynamic_cast<engine::SdlBackend*>(&backend);
        if (!window) return 2;
        FrameBenchResult r = RunFrameBench(engine, *window, options.benchFrames);
        engine::Vector2 size = window->DrawableSize();
        std::cout << "bench " << static_cast<int>(size.x) << "x" << static_cast<int>(size.y) << " "
                  << window->ContextDescription() << "\n"
                  << r.Describe() << std::endl;
    } else {
        engine::LoopSettings loop;
        loop.runFor = options.runFor;
        loop.stop = stop;
        // A bot given a number of levels ends the run when it has played them.
        static volatile std::sig_atomic_t botDone = 0;
        if (autoplay && options.levels > 0) {
            loop.stop = &botDone;
            loop.onFrame = [&](float) { botDone = autoplay->Finished() || (stop && *stop); };
        }
        engine::RunMainLoop(engine, backend, loop);
        if (autoplay) autoplay->PrintSummary();
    }
    if (!options.screenshot.empty() && !backend.SaveScreenshot(options.screenshot)) return 1;
    return 0;
}

} // namespace app
