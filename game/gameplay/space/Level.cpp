/*
 * Runs one battle from set-up to result. Initialize resets the counters, spawns and equips the
 * enemies, then equips the player's aircraft. Destructions arrive through ApplyKill, which updates
 * the enemy list, the kill count and the player's storage and may decide the battle. Complete
 * accepts only the first decision and schedules a step that reads the shared Result. Revision
 * numbers tell the two search grids when their lists have changed.
 */
#include "game/gameplay/space/Level.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/core/CoreEngine.h"
#include "game/core/StaticInstances.h"
#include "game/gameplay/space/BackgroundCamera.h"
#include "game/gameplay/space/EnemyCombatAircraft.h"
#include "game/gameplay/space/PlayerCombatAircraft.h"
#include "game/repositories/EnemyData.h"
#include "game/repositories/PlayerStorage.h"
#include "game/repositories/StorageRepository.h"
#include "game/services/GAProvider.h"
#include "game/ui/components/IViewManager.h"

namespace skyace {
namespace {
// Analytics only when the scene has its provider.
GAProvider* Analytics() {
    return StaticInstances::HasInstance<GAProvider>() ? StaticInstances::GetInstance<GAProvider>() : nullptr;
}
} // namespace

void Level::Initialize() {
    CoreBehaviour::Initialize();
    m_Result->kills = 0;
    m_ResultStep = ResultStep();
    Engine::Current().scheduler().Reserve(1);
    // Emptied before the aircraft are created, so an object added during spawning is kept.
    m_SpaceObjects.clear();
    ++m_SpaceRevision;
    ApplyEnemies();
    ApplyPlayer();
}

void Level::ApplyEnemies() {
    m_Enemies.clear();
    auto* enemyTemplate = Assets().Get<EnemyCombatAircraft>("EnemyCombatAircraft");
    Random& rng = Rng();
    for (auto& data : m_EnemiesData) {
        // Checked inside the loop, so a level without enemies logs no error; the break keeps it to
        // a single message.
        if (!enemyTemplate) {
            Log::Error("Level: no 'EnemyCombatAircraft' template; enemies are not spawned");
            break;
        }
        EnemyCombatAircraft* enemy = Create(enemyTemplate);
        m_Enemies.emplace_back(enemy);
        // One of the four quadrants, at least 40 units from both axes.
        int a = rng.Range(0, 2);
        float x = rng.Range(40.0f, m_MapLength);
        int b = rng.Range(0, 2);
        float z = rng.Range(40.0f, m_MapLength);
        // `a` and `b` choose the signs, so the map length reaches out from the centre in both
        // directions: a = 0, x = 60, b = 1, z = 45 gives (-60, 0, 45).
        enemy->transform().SetPosition({a == 0 ? -x : x, 0, b == 0 ? -z : z});
        if (EnemyData* d = data.get()) enemy->ApplyParts(*d->Get());
        else Log::Error("Level: an enemy loadout is missing");
    }
}

void Level::ApplyPlayer() {
    m_Player = Ref<PlayerCombatAircraft>(GetComponentInChildren<PlayerCombatAircraft>());
    PlayerCombatAircraft* player = m_Player.get();
    if (!player) {
        Log::Error("Level '" + gameObject().name + "' holds no player aircraft");
        return;
    }
    if (auto* storage = Storage().Get<PlayerStorage>()) player->ApplyParts(storage->Data());
    else Log::Error("Level: no PlayerStorage; the player's aircraft is not equipped");
    // Reached even when the storage is missing; Dispose stops it again.
    if (auto* background = Entities().Get<BackgroundCamera>()) background->Play(player);
}

void Level::Start() {
    // LevelSpace::LoadLevel assigns Index after Create returns, so it has to be set by the time
    // this runs.
    if (GAProvider* ga = Analytics()) ga->LevelStart(Index);
    OnChange.Raise(*this);
}

void Level::AddSpaceObject(ISpaceObject* value) {
    if (!value) return;
    // A second add of the same object changes nothing, not even the revision. The list holds plain
    // pointers that SpaceGrid follows, so an object must be removed before it is destroyed.
    if (std::find(m_SpaceObjects.begin(), m_SpaceObjects.end(), value) != m_SpaceObjects.end()) return;
    m_SpaceObjects.push_back(value);
    ++m_SpaceRevision;
}

void Level::RemoveSpaceObject(ISpaceObject* value) {
    auto it = std::find(m_SpaceObjects.begin(), m_SpaceObjects.end(), value);
    if (it != m_SpaceObjects.end()) {
        m_SpaceObjects.erase(it);
        // Erasing shifts the later items, and grid item i must match m_SpaceObjects[i], so the
        // grid has to be tracked anew.
        ++m_SpaceRevision;
    }
}

engine::SpatialGrid& Level::SpaceGrid() {
    // The tracked set is rebuilt only when the list has changed; Fresh is called every time
    // because objects move in between.
    if (m_SpaceGrid.mark() != m_SpaceRevision) {
        m_SpaceGrid.Track(m_SpaceObjects.size(), [this](size_t i) { return &m_SpaceObjects[i]->transform(); });
        m_SpaceGrid.SetMark(m_SpaceRevision);
    }
    return m_SpaceGrid.Fresh();
}

engine::SpatialGrid& Level::CombatGrid(const std::vector<CoreBehaviour*>& combatAircraft, uint64_t revision) {
    // The caller's revision is the only sign of a changed list: the same number with different
    // contents would leave the old transforms tracked.
    if (m_CombatGrid.mark() != revision) {
        m_CombatGrid.Track(combatAircraft.size(), [&](size_t i) { return &combatAircraft[i]->transform(); });
        m_CombatGrid.SetMark(revision);
    }
    return m_CombatGrid.Fresh();
}

void Level::ApplyKill(Aircraft* owner, Aircraft* value) {
    // Held as Refs because an OnKill listener may destroy either aircraft; both are read again
    // after the event.
    Ref<Aircraft> ownerRef(owner), valueRef(value);
    OnKill.Raise(ownerRef.get(), valueRef.get());
    bool enemyKilled = false;
    if (auto* enemy = engine::TypeCast<EnemyCombatAircraft>(valueRef.get())) {
        // Removed before OnChange and the empty check below, so both see the new number of
        // enemies.
        std::erase_if(m_Enemies, [&](const Ref<EnemyCombatAircraft>& e) { return e.Raw() == enemy; });
        enemyKilled = true;
    }
    Aircraft* killer = ownerRef.get();
    // Only the player's own hits on enemies count. An enemy downed by another, or with no owner
    // left, shortens the list without adding a kill.
    if (killer && engine::TypeCast<PlayerCombatAircraft>(killer) && enemyKilled) {
        m_Result->kills += 1;
        if (auto* storage = Storage().Get<PlayerStorage>()) {
            storage->AddKill();
            if (GAProvider* ga = Analytics()) ga->Kill(storage->Data().Kills);
            storage->Apply();
        }
    } else if (valueRef && engine::TypeCast<PlayerCombatAircraft>(valueRef.get())) {
        if (GAProvider* ga = Analytics()) ga->LevelFail(Index);
        Complete(true);
    }
    // An enemy shot down by another still leaves one enemy fewer to show.
    if (enemyKilled) OnChange.Raise(*this);
    if (m_Enemies.empty()) {
        if (GAProvider* ga = Analytics()) ga->LevelComplete(Index);
        // If the player has already lost or given up, Complete ignores this and the defeat stands.
        Complete(false);
    }
}

void Level::GiveUp() {
    // Tested here as well as in Complete, so that no failure is sent to analytics after the battle
    // is decided.
    if (m_Result->complete) return;
    if (GAProvider* ga = Analytics()) ga->LevelFail(Index);
    Complete(true, 0);
}

void Level::Complete(bool isFail, float delay) {
    if (m_Result->complete) return;
    m_Result->complete = true;
    m_Result->failed = isFail;
    // Initialize normally makes the step; this covers a level decided without it.
    if (!m_ResultStep) m_ResultStep = ResultStep();
    Engine::Current().scheduler().Invoke(delay, std::move(m_ResultStep));
}

// Not tied to the level: the modal opens even when the level is destroyed during the wait.
std::function<void()> Level::ResultStep() const {
    // Captures the shared Result, not its values, so the step can be made at the start and still
    // read the final outcome. A kill scored during the wait is included in the number shown.
    return [result = m_Result] {
        // The core engine may be gone by the time the delay ends.
        if (!StaticInstances::HasInstance<CoreEngine>()) return;
        if (IViewManager* manager = StaticInstances::GetInstance<CoreEngine>()->Manager())
            manager->Modal(result->failed ? "FailView" : "CompleteView", result->kills);
    };
}

void Level::ApplyDamage(float value) {
    auto* storage = Storage().Get<PlayerStorage>();
    // Without player storage the damage is simply not recorded.
    if (!storage) return;
    storage->AddDamage(value);
    storage->Apply();
}

void Level::Dispose() {
    // LevelSpace::DestroyLevel calls Dispose directly, so a repeated call has to do nothing.
    if (IsDisposed()) return;
    OnChange.Clear();
    if (auto* background = Entities().Get<BackgroundCamera>()) background->Stop();
    CoreBehaviour::Dispose();
}

void Level::Reflect(Reflector& r) {
    CoreBehaviour::Reflect(r);
    // Only the set-up data is reflected; enemies, player and result are built anew for each
    // battle.
    r.Field("m_MapLength", m_MapLength);
    r.Field("m_EnemiesData", m_EnemiesData);
}

} // namespace skyace
