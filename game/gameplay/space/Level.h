#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/physics/TransformGrid.h"
#include "game/core/CoreBehaviour.h"
#include "game/gameplay/space/SpaceInterfaces.h"

namespace skyace {

class Aircraft;
class EnemyCombatAircraft;
class EnemyData;
class PlayerCombatAircraft;

// One battle, the root of a level template: spawns its enemies across a square field, equips them
// and the player's aircraft, keeps the aircraft in play, counts the player's kills and decides the
// result once; 1.5 s after the decision it opens the result modal.
class Level : public CoreBehaviour {
    SKY_TYPE(Level, CoreBehaviour)
public:
    Level() = default;
    Level(const Level& o)
        : CoreBehaviour(o), m_MapLength(o.m_MapLength), m_EnemiesData(o.m_EnemiesData) {}

    static constexpr float ResultDelay = 1.5f;

    void Initialize() override;
    void Start() override;
    void Dispose() override;

    void AddSpaceObject(ISpaceObject* value);
    void RemoveSpaceObject(ISpaceObject* value);
    // `owner` destroyed `value` (either may be gone already).
    void ApplyKill(Aircraft* owner, Aircraft* value);
    void ApplyDamage(float value);
    // The player leaves the battle: a defeat, decided now and shown without the wait that lets a
    // destruction be seen. Nothing happens once the result is decided.
    void GiveUp();

    float MapLength() const { return m_MapLength; }
    int Kills() const { return m_Result->kills; }
    int Enemies() const { return static_cast<int>(m_Enemies.size()); }
    int TotalEnemies() const { return static_cast<int>(m_EnemiesData.size()); }
    const std::vector<ISpaceObject*>& SpaceObjects() const { return m_SpaceObjects; }
    // The space objects by place (item i is SpaceObjects()[i]), up to date: the pilots' avoidance
    // looks only at its neighbourhood.
    engine::SpatialGrid& SpaceGrid();
    // The same for `combatAircraft`, the entity registry's list of combat aircraft at `revision`, for
    // the target search of every aircraft of the battle.
    engine::SpatialGrid& CombatGrid(const std::vector<CoreBehaviour*>& combatAircraft, uint64_t revision);
    // Fewer objects than this are quicker to look through one by one than a grid is to keep and
    // walk; the answers are the same either way.
    static constexpr size_t GridFrom = 24;
    PlayerCombatAircraft* Player() const { return m_Player.get(); }
    const std::vector<Ref<EnemyCombatAircraft>>& EnemyList() const { return m_Enemies; }

    // Whether the result has been decided, and which.
    bool IsComplete() const { return m_Result->complete; }
    bool IsFailed() const { return m_Result->failed; }

    int Index = 0; // the level's number in the player's career

    // Raised before the first frame and after every enemy down, whoever downed it.
    Event<Level&> OnChange;
    // Raised for every destruction reported here: the weapon's owner (may be null) and the destroyed.
    Event<Aircraft*, Aircraft*> OnKill;

    void Reflect(Reflector& r) override;

private:
    void ApplyEnemies();
    void ApplyPlayer();
    void Complete(bool isFail, float delay = ResultDelay);
    std::function<void()> ResultStep() const;

    // Shared with the result's delayed step, which still runs when the level is destroyed meanwhile.
    struct Result {
        int kills = 0;
        bool complete = false;
        bool failed = false;
    };

    float m_MapLength = 100;
    std::vector<Ref<EnemyData>> m_EnemiesData;
    std::vector<Ref<EnemyCombatAircraft>> m_Enemies;
    Ref<PlayerCombatAircraft> m_Player;
    std::shared_ptr<Result> m_Result = std::make_shared<Result>();
    // The delayed step that opens the result, made with the level so that deciding allocates nothing.
    std::function<void()> m_ResultStep;
    std::vector<ISpaceObject*> m_SpaceObjects;
    uint64_t m_SpaceRevision = 0; // bumped with every change of m_SpaceObjects
    // Cells a little wider than the pilots' avoidance reach.
    engine::TransformGrid m_SpaceGrid{16.0f};
    engine::TransformGrid m_CombatGrid{16.0f};
};

} // namespace skyace
