// Cost of building a frame's UI draw list for the shipped screens: the hangar and the in-flight view
// with its markers. Reports the draw list's batches and triangles, and heap allocations per frame.
#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiResources.h"
#include "engine/ui/sdl/TtfFonts.h"
#include "game/GameTypes.h"
#include "game/core/StaticInstances.h"
#include "game/ui/components/ViewManager.h"

namespace {

struct Game {
    engine::Engine engine;
    explicit Game(const char* view) : engine(bench::QuietEngineOptions()) {
        skyace::StaticInstances::Clear();
        // The initializer of a static runs once per process, so the fonts are installed for the
        // first Game and not again for later ones.
        static bool fonts = engine::InstallTtfFonts();
        (void)fonts;
        skyace::RegisterGameTypes(engine.types());
        // Set before the scene loads, so that whatever reads it while starting finds it there.
        engine.prefs().SetInt("gdpr", 1);
        engine.LoadScene("Game");
        // Lets the scene's starts run before a view is pushed on its ViewManager.
        engine.Step(1 / 60.0f);
        // A view without a first character pushes nothing, and the game stays on the screen it
        // opens with.
        if (view[0]) engine.scene().FindObjectOfType<skyace::ViewManager>()->Push(view);
        // Sixty frames of 1/60 s give the screen one second to settle before it is measured.
        for (int i = 0; i < 60; ++i) engine.Step(1 / 60.0f);
    }
    ~Game() { skyace::StaticInstances::Clear(); }
};

void UiFrame(benchmark::State& state, const char* view) {
    // The argument is the width of a portrait screen: 540 gives 540 x 960, and 1080 gives 1080 x
    // 1920. It is set before the Game is made, so the first frame already has this size.
    engine::Camera::ScreenSize() = {static_cast<float>(state.range(0)), static_cast<float>(state.range(0)) * 16 / 9};
    Game game(view);
    auto& list = game.engine.uiDrawList();
    auto& resources = game.engine.Module<engine::UiResources>();
    engine::UiRenderer::BuildDrawList(game.engine.scene(), list, resources); // glyphs in the atlas
    long before = bench::AllocationCount();
    long frames = 0;
    for (auto _ : state) {
        engine::UiRenderer::BuildDrawList(game.engine.scene(), list, resources);
        benchmark::DoNotOptimize(list.Vertices().data());
        ++frames;
    }
    // These two figures describe the last list built, not a sum over the frames. Three vertices
    // make a triangle, so 300 vertices report 100.
    state.counters["batches"] = static_cast<double>(list.Batches().size());
    state.counters["triangles"] = static_cast<double>(list.Vertices().size() / 3);
    state.counters["allocs/frame"] = static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(frames);
}

void BM_UiHangar(benchmark::State& state) { UiFrame(state, ""); }
void BM_UiFlight(benchmark::State& state) { UiFrame(state, "MainView"); }
BENCHMARK(BM_UiHangar)->Arg(540)->Arg(1080);
BENCHMARK(BM_UiFlight)->Arg(540)->Arg(1080);

} // namespace
