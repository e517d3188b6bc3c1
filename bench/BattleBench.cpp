// A battle of many aircraft built from the game's own templates: physics steps per second for 8, 64
// and 512 aircraft, and heap allocations per steady physics step (flight, the pilots' steering and
// avoidance, contact search). A second benchmark times whole frames of the full fight (target search,
// gun fire, bullets, missiles, hits and their effects).
#include <benchmark/benchmark.h>

#include <cmath>

#include "BenchSupport.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "game/GameTypes.h"
#include "game/core/StaticInstances.h"
#include "game/gameplay/space/Bullet.h"
#include "game/gameplay/space/Level.h"

namespace {

struct Battle {
    engine::Engine engine;
    skyace::Level* level = nullptr;

    // `aircraft` in all: the player and aircraft - 1 enemies on a field that grows with their number.
    // With `missiles` half the enemies carry one.
    Battle(int aircraft, bool missiles) : engine(bench::QuietEngineOptions()) {
        skyace::StaticInstances::Clear();
        skyace::RegisterGameTypes(engine.types());
        nlohmann::json storages = nlohmann::json::array();
        for (const char* s : {"Storages/PartsStorage", "Storages/MoneyStorage", "Storages/ShopStorage",
                              "Storages/PlayerStorage"})
            storages.push_back({{"asset", s}});
        nlohmann::json scene = nlohmann::json::array(
            {{{"name", "Core"}, {"components", {{{"type", "CoreEngine"}, {"m_Storage", {{"m_Storages", storages}}}}}}},
             {{"name", "LevelSpace"}, {"components", {{{"type", "WorldSpace"}}}}}});
        engine.scene().AdoptScene(engine.resources().BuildObjects(scene, "bench"));
        engine.Step(0.02f);

        nlohmann::json enemies = nlohmann::json::array();
        for (int i = 1; i < aircraft; ++i)
            enemies.push_back({{"asset", missiles && i % 2 == 0 ? "Enemies/Enemy_1" : "Enemies/Enemy_0"}});
        const float field = 100.0f * std::sqrt(static_cast<float>(aircraft) / 8.0f);
        nlohmann::json levelObject = {
            {"name", "BenchLevel"},
            {"components", {{{"type", "Level"}, {"m_MapLength", field}, {"m_EnemiesData", enemies}}}},
            {"children",
             {{{"name", "Player"},
               {"components", {{{"type", "PlayerControl"}}}},
               {"children",
                {{{"name", "PlayerCombatAircraft"},
                  {"components",
                   {{{"type", "PlayerCombatAircraft"},
                     {"_internalSettings", {{"main", {{"ref", "main"}}}, {"Destroy", {{"asset", "Effects/AircraftExplosion"}}}}}}}},
                  {"children", {{{"name", "Main"}, {"id", "main"}}}}}}}}}}};
        m_Template = std::move(engine.resources().BuildObjects(nlohmann::json::array({levelObject}), "bench")[0]);
        engine::GameObject* space = engine.scene().Find("LevelSpace");
        level = engine.scene().Instantiate(*m_Template, &space->transform())->GetComponent<skyace::Level>();
        // Let the battle settle: buffers grown, pilots on their way, guns firing.
        for (int i = 0; i < 100; ++i) engine.Step(0.02f);
    }
    ~Battle() { skyace::StaticInstances::Clear(); }

    // Removes the bullets in flight: with no frames to fire new ones, the steps that follow are the
    // steady flight of the battle (hits and launches are events, and allocate their effects).
    void ClearBullets() {
        for (skyace::Bullet* b : engine.scene().FindObjectsOfType<skyace::Bullet>()) engine.scene().Destroy(&b->gameObject());
        engine.scene().ProcessDestroys(engine.clock().time);
    }

    void PhysicsStep() {
        engine.scene().RunFixedUpdate();
        engine.physics().Step(engine.clock().fixedDeltaTime);
    }


private:
    std::unique_ptr<engine::GameObject> m_Template;
};

void BM_BattlePhysicsStep(benchmark::State& state) {
    Battle battle(static_cast<int>(state.range(0)), false);
    battle.ClearBullets();
    for (int i = 0; i < 20; ++i) battle.PhysicsStep();
    long before = bench::AllocationCount();
    long steps = 0;
    for (auto _ : state) {
        battle.PhysicsStep();
        ++steps;
    }
    state.counters["allocs/step"] = static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(steps);
    state.counters["steps/s"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
    state.counters["alive"] = static_cast<double>(battle.level->SpaceObjects().size());
}
BENCHMARK(BM_BattlePhysicsStep)->Arg(8)->Arg(64)->Arg(512)->Unit(benchmark::kMicrosecond);

void BM_BattleFrame(benchmark::State& state) {
    Battle battle(static_cast<int>(state.range(0)), true);
    long before = bench::AllocationCount();
    long frames = 0;
    for (auto _ : state) {
        battle.engine.Step(0.02f);
        ++frames;
    }
    state.counters["allocs/frame"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(frames);
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["alive"] = static_cast<double>(battle.level->SpaceObjects().size());
}
BENCHMARK(BM_BattleFrame)->Arg(8)->Arg(64)->Arg(512)->Unit(benchmark::kMicrosecond);

} // namespace
