#include "app/Runner.h"

#include <iostream>

#include "app/Autoplay.h"
#include "app/LevelStart.h"
#include "app/WindowKit.h"
#include "app/script/ScriptPlayer.h"
#include "app/script/ScriptedBackend.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/MainLoop.h"
#include "engine/ui/png/PngImages.h"
#include "game/ui/components/ViewManager.h"

namespace app {

std::unique_ptr<engine::Backend> CreateBackend(const Options& options, engine::Engine& engine) {
    if (options.headless) {
        // Sprites keep their real sizes (layouts depend on them) even with nothing drawn.
        engine::InstallPngImageLoader();
        return std::make_unique<engine::HeadlessBackend>();
    }
    std::string why;
    WindowKit* kit = LoadWindowKit(why);
    if (!kit) {
        engine::Log::Error("cannot open the game's window: " + why + " (--headless runs without one)");
        return nullptr;
    }
    engine::WindowSettings w;
    w.width = options.windowWidth;
    w.height = options.windowHeight;
    w.fullscreen = options.fullscreen;
    w.vsync = options.benchFrames == 0;
    try {
        return kit->OpenWindow(w, engine);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("cannot open the game's window: ") + e.what() + " (--headless runs without one)");
        return nullptr;
    }
}

namespace {
// The benchmark's battle when no level is named: a late level with many aircraft.
constexpr int BenchLevel = 9;

// Pushes a screen on the scene's view manager (a way to look at a screen straight away).
void OpenScreen(engine::Engine& engine, const std::string& screen) {
    auto* manager = engine.scene().FindObjectOfType<skyace::ViewManager>();
    if (!manager) {
        engine::Log::Error("--screen " + screen + ": the scene has no view manager");
        return;
    }
    try {
        manager->Push(screen);
    } catch (const std::exception& e) {
        engine::Log::Error("--screen " + screen + ": " + e.what());
    }
}
} // namespace

int RunGame(engine::Engine& engine, engine::Backend& backend, const Options& options,
            const volatile std::sig_atomic_t* stop) {
    // The benchmark times a battle flown by the bot, so that it keeps fighting.
    Options run = options;
    if (run.benchFrames > 0) {
        if (!run.level) run.level = BenchLevel;
        run.autoplay = true;
    }
    std::optional<script::Script> scriptToPlay;
    if (!options.script.empty()) {
        try {
            scriptToPlay = script::LoadScript(options.script);
        } catch (const script::ScriptError& e) {
            std::cerr << "skyace: " << e.what() << std::endl;
            return 2;
        }
    }
    engine.LoadScene("Game");
    if (run.level && !ChooseLevel(engine, *run.level)) return 2;

    // The in-flight view loads the level and a bot flies that one; only a headless bot's run goes
    // from level to level without the screens.
    if (run.level && !(run.autoplay && run.headless)) EnterBattle(engine);
    std::unique_ptr<AutoplayRun> autoplay;
    if (run.autoplay || !run.record.empty()) autoplay = std::make_unique<AutoplayRun>(engine, run, std::cout);
    if (run.autoplay && run.headless) return autoplay->RunHeadless(stop);

    if (options.benchFrames > 0) {
        std::string why;
        WindowKit* kit = LoadWindowKit(why);
        const std::string figures = kit ? kit->RunFrameBench(engine, backend, options.benchFrames) : "";
        if (figures.empty()) return 2;
        std::cout << figures << std::endl;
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
        if (!options.screen.empty()) {
            // After the first frame, when the start-up pass has shown the hangar.
            auto next = loop.onFrame;
            loop.onFrame = [&engine, &options, next, opened = false](float dt) mutable {
                if (!opened) {
                    opened = true;
                    OpenScreen(engine, options.screen);
                }
                if (next) next(dt);
            };
        }
        // A script plays through a backend that adds its touches and keys to the device's.
        engine::Backend* driver = &backend;
        std::unique_ptr<script::ScriptedBackend> scripted;
        std::unique_ptr<script::ScriptPlayer> player;
        if (scriptToPlay) {
            scripted = std::make_unique<script::ScriptedBackend>(backend);
            player = std::make_unique<script::ScriptPlayer>(std::move(*scriptToPlay), engine, *scripted, std::cout);
            driver = scripted.get();
            loop.onFrame = [next = loop.onFrame, p = player.get()](float dt) {
                p->Tick();
                if (next) next(dt);
            };
        }
        engine::RunMainLoop(engine, *driver, loop);
        if (autoplay) autoplay->PrintSummary();
        if (player && player->Failed()) return 1;
        if (player && !player->Finished()) {
            std::cerr << "skyace: the game ended before the script " << options.script << " did" << std::endl;
            return 1;
        }
    }
    if (!options.screenshot.empty() && !backend.SaveScreenshot(options.screenshot)) return 1;
    return 0;
}

} // namespace app
