// Cost of the engine's frame loop with many game components subscribed to the physics step, and of
// instantiating and destroying templates. Reports heap allocations per steady physics step.
#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "game/core/CoreBehaviour.h"
#include "game/GameTypes.h"
#include "game/core/StaticInstances.h"

namespace {

class Spinner : public skyace::CoreBehaviour {
    SKY_TYPE(Spinner, skyace::CoreBehaviour)
public:
    float angle = 0;
    void Initialize() override {
        CoreBehaviour::Initialize();
        onFixedUpdate().Add(this, &Spinner::Step);
    }
    void Step() {
        angle += 1.0f;
        transform().SetLocalRotation(engine::math::AngleAxis(angle, engine::math::Up()));
    }
};

// An engine with one CoreEngine object and `count` objects carrying a Spinner each. Only one
// engine may exist at a time, so a World must be gone before the next is made.
struct World {
    engine::Engine engine;
    explicit World(int count) : engine(bench::QuietEngineOptions()) {
        // The static instances are not part of the engine, so they are cleared here and again in
        // the destructor, to keep one World's entries from reaching the next.
        skyace::StaticInstances::Clear();
        skyace::RegisterGameTypes(engine.types());
        // Must come before BuildObjects, as the JSON below names the type.
        engine.types().Register<Spinner>();
        nlohmann::json objects = nlohmann::json::array();
        objects.push_back({{"name", "Core"}, {"components", {{{"type", "CoreEngine"}}}}});
        for (int i = 0; i < count; ++i)
            objects.push_back({{"name", "S"}, {"components", {{{"type", "Spinner"}}}}});
        engine.scene().AdoptScene(engine.resources().BuildObjects(objects, "bench"));
        // Runs the starts of the adopted objects, which keeps that work out of the measurements.
        engine.Step(0.02f);
    }
    ~World() { skyace::StaticInstances::Clear(); }
};

void BM_PhysicsStep(benchmark::State& state) {
    World world(static_cast<int>(state.range(0)));
    for (int i = 0; i < 10; ++i) world.engine.Step(0.02f);
    long before = bench::AllocationCount();
    long steps = 0;
    for (auto _ : state) {
        // One iteration is a whole frame, with updates, scheduler and tweens, and `steps` counts
        // these frames.
        world.engine.Step(0.02f);
        ++steps;
    }
    state.counters["allocs/step"] = static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(steps);
    // An item is one spinner in one frame: 100 frames with 64 spinners make 6400 items.
    state.SetItemsProcessed(steps * state.range(0));
}
BENCHMARK(BM_PhysicsStep)->Arg(8)->Arg(64)->Arg(512);

void BM_InstantiateAndDestroy(benchmark::State& state) {
    World world(0);
    auto tmpl = world.engine.resources().BuildObjects(
        nlohmann::json::array({{{"name", "T"},
                                {"components", {{{"type", "Spinner"}}}},
                                {"children", {{{"name", "Child"}, {"components", {{{"type", "Spinner"}}}}}}}}}),
        "bench");
    for (auto _ : state) {
        engine::GameObject* g = world.engine.scene().Instantiate(*tmpl[0]);
        world.engine.scene().Destroy(g);
        // Destruction is normally carried out at the end of Engine::Step, which this loop does not
        // call. Without this line the destroyed copies would pile up from one iteration to the
        // next.
        world.engine.scene().ProcessDestroys(world.engine.clock().time);
    }
}
BENCHMARK(BM_InstantiateAndDestroy);

} // namespace

BENCHMARK_MAIN();
