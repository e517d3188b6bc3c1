#pragma once
#include <cstdio>
#include <functional>
#include <string>
#include <unordered_map>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"

namespace engine {
class Engine;
}

namespace skyace {

class Aircraft;
class Level;

// Writes the battle to a CSV file, one row per aircraft and launched missile after every physics
// step, and a row for every kill: for balancing the pilots by looking at their flight paths
// (tools/plot_flight.py draws them).
//
// Columns: step, time, level, id, kind (player, enemy, missile, kill), x, y, z, fx, fy, fz (forward
// axis), tortle (bank commanded), roll (the model's bank), armor, total_armor, target (id, -1 for
// none). A kill row carries the destroyed aircraft's id and pose, and the killer's id as target.
class FlightRecorder {
public:
    // Opens `path` for writing; false (logged) when it cannot.
    bool Open(const std::string& path);
    ~FlightRecorder();

    // Records after every physics step of `engine` from now on, until Detach (or destruction).
    void Attach(engine::Engine& engine);
    void Detach();
    // One row per aircraft and missile of the current level.
    void Record();
    long Rows() const { return m_Rows; }

private:
    int IdOf(const engine::Component* c);
    void Row(const char* kind, const engine::Component& c, float tortle, float roll, float armor, float total,
             int target);
    void OnKill(Aircraft* owner, Aircraft* value);

    std::FILE* m_File = nullptr;
    engine::Engine* m_Engine = nullptr;
    std::function<void(float)> m_Previous;
    struct Known {
        engine::Ref<engine::Component> ref;
        int id;
    };
    std::unordered_map<const void*, Known> m_Ids;
    int m_NextId = 1;
    long m_Step = 0;
    long m_Rows = 0;
    engine::Ref<Level> m_Level; // the level whose kills are being listened to
    int m_LevelNumber = 0;
};

} // namespace skyace
