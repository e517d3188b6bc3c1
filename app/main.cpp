#include <csignal>
#include <iostream>
#include <memory>

#include "app/Autoplay.h"
#include "app/Options.h"
#include "app/Runner.h"
#include "app/WindowKit.h"
#include "engine/Engine.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/platform/Backend.h"
#include "game/GameTypes.h"

namespace {
volatile std::sig_atomic_t g_Quit = 0;
void OnSignal(int) { g_Quit = 1; }
} // namespace

int main(int argc, char** argv) {
    app::Options options = app::ParseOptions(argc, argv);
    if (options.help) {
        std::cout << app::Usage();
        return 0;
    }
    if (!options.errors.empty()) {
        for (auto& e : options.errors) std::cerr << "skyace: " << e << '\n';
        std::cerr << app::Usage();
        return 2;
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    // A run with a window loads what it needs for one; a headless run never does.
    app::WindowKit* kit = nullptr;
    if (!options.headless) {
        std::string why;
        kit = app::LoadWindowKit(why);
        if (!kit) {
            engine::Log::Error("cannot open the game's window: " + why + " (--headless runs without one)");
            return 1;
        }
    }

    engine::EngineOptions eo;
    eo.dataDir = options.dataDir;
    app::ScratchDir scratch; // a bot plays as a new player and leaves the player's saves alone
    if (eo.dataDir.empty() && (options.autoplay || options.benchFrames > 0)) eo.dataDir = scratch.Create();
    if (eo.dataDir.empty() && kit) eo.dataDir = kit->UserDataDirectory("Skyace", "Skyace");
    if (!options.assetsDir.empty()) eo.assetsDir = options.assetsDir;
    eo.seed = options.seed;
    eo.drawUi = !options.headless; // a headless run shows nothing, so it skips building the UI's draw list
    try {
        engine::Engine engine(eo);
        skyace::RegisterGameTypes(engine.types());
        if (kit) engine.SetAudio(kit->CreateAudio());
        std::unique_ptr<engine::Backend> backend = app::CreateBackend(options, engine);
        if (!backend) return 1;
        engine::Log::Info("data directory " + engine.DataDir());
        int code = app::RunGame(engine, *backend, options, &g_Quit);
        // Quitting counts as losing focus, so progress is saved.
        engine.Shutdown();
        if (code != 0) return code;
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("fatal: ") + e.what());
        return 1;
    }
    return 0;
}
