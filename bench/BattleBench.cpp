// A battle of many aircraft built from the game's own templates: physics steps per second for 8, 64
// and 512 aircraft, and heap allocations per steady physics step (flight, the pilots' steering and
// avoidance, contact search). A second benchmark times whole frames of a sustained fight (target
// search, gun fire, bullets, missiles, hits and their effects) with the downed aircraft replaced, so
// the number of aircraft stays what it says.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <string>

#include "BenchSupport.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "game/GameTypes.h"
#include "game/core/CoreEngine.h"
#include "game/core/StaticInstances.h"
#include "game/gameplay/space/Bullet.h"
#include "game/gameplay/space/EnemyCombatAircraft.h"
#include "game/gameplay/space/Level.h"
#include "game/repositories/EnemyData.h"

namespace {

struct Battle {
    engine::Engine engine;
    skyace::Level* level = nullptr;

    // `aircraft` in all: the player and aircraft - 1 enemies on a field that grows with their number.
    // With `missiles` half the enemies carry one.
    Battle(int aircraft, bool missiles) : engine(bench::QuietEngineOptions()), m_Aircraft(aircraft) {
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

    // Combat aircraft in play (the player's and the enemies'), without building a list.
    int Alive() const {
        static const std::string name = skyace::CombatAircraft::StaticType().name;
        const auto* list = skyace::StaticInstances::GetInstance<skyace::CoreEngine>()->Entities().List(name);
        return list ? static_cast<int>(list->size()) : 0;
    }

    // Brings the fight back to its number of aircraft: a fresh enemy for each one downed (the
    // player's aircraft too is replaced by an enemy), somewhere on the field as the level places
    // them. Returns how many were added.
    int Replace() {
        int added = 0;
        for (int alive = Alive(); alive < m_Aircraft; ++alive, ++added) {
            auto* enemyTemplate = level->Assets().Get<skyace::EnemyCombatAircraft>("EnemyCombatAircraft");
            auto* data = engine.resources().TryLoadAsset<skyace::EnemyData>(
                (m_Spawned++ % 2 == 0) ? "Enemies/Enemy_1" : "Enemies/Enemy_0");
            if (!enemyTemplate || !data) break;
            skyace::EnemyCombatAircraft* enemy = level->Create(enemyTemplate);
            std::uniform_real_distribution<float> at(-level->MapLength(), level->MapLength());
            enemy->transform().SetPosition({at(m_Random), 0, at(m_Random)});
            enemy->ApplyParts(*data->Get());
        }
        // Their start step is part of building them too; it would have run first thing in the next
        // frame, before anything else.
        if (added > 0) engine.scene().RunStarts();
        return added;
    }


private:
    std::unique_ptr<engine::GameObject> m_Template;
    int m_Aircraft;
    int m_Spawned = 0;
    std::mt19937 m_Random{7};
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

// The replacements are the benchmark's doing, not the game's: their time and allocations (building
// them and their start step) are left out; the destructions that made them needed are in.
void BM_BattleFrame(benchmark::State& state) {
    Battle battle(static_cast<int>(state.range(0)), true);
    battle.Replace();
    long allocations = 0;
    long frames = 0, replaced = 0, aliveSum = 0;
    const double firstStep = battle.engine.clock().fixedTime;
    for (auto _ : state) {
        long before = bench::AllocationCount();
        battle.engine.Step(0.02f);
        allocations += bench::AllocationCount() - before;
        ++frames;
        state.PauseTiming();
        aliveSum += battle.Alive();
        replaced += battle.Replace();
        state.ResumeTiming();
    }
    const double steps = (battle.engine.clock().fixedTime - firstStep) / battle.engine.clock().fixedDeltaTime;
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["steps/s"] = benchmark::Counter(std::round(steps), benchmark::Counter::kIsRate);
    // Aircraft in play at the end of a frame, on average, and how many were downed and replaced.
    state.counters["alive"] = static_cast<double>(aliveSum) / static_cast<double>(frames);
    state.counters["replaced"] = static_cast<double>(replaced);
}
BENCHMARK(BM_BattleFrame)->Arg(8)->Arg(64)->Arg(512)->Unit(benchmark::kMicrosecond);

} // namespace
