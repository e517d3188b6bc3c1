#include "game/gameplay/space/EnemyCombatAircraft.h"

#include <cstring>

#include "game/gameplay/space/Level.h"
#include "game/gameplay/space/PlayerCombatAircraft.h"
#include "game/gameplay/space/SpaceSearch.h"
#include "game/gameplay/space/SpaceSound.h"

namespace skyace {

void EnemyCombatAircraft::Awake() {
    m_Level = Ref<Level>(GetComponentInParent<Level>(true));
    if (Level* level = m_Level.get()) level->AddSpaceObject(this);
}

void EnemyCombatAircraft::Initialize() {
    CombatAircraft::Initialize();
    aiDirection = Vector2(0);
    if (auto* marker = markers::Create<IEnemyMarker>(*this, enemySettings.enemyInfoUserInterface, m_EnemyInfo)) {
        marker->Initialize(*this);
        marker->ApplyAircraftInfo(1);
    }
    mainTarget = Ref<CombatAircraft>(GetAircraft());
    ApplyMove(true);
}

void EnemyCombatAircraft::Start() {
    // Every switch from one target straight to another subscribes one more follow step; the room is
    // made here rather than in the middle of the fight.
    onFixedUpdate().Reserve(32);
    m_Player = Ref<PlayerCombatAircraft>(Entities().Get<PlayerCombatAircraft>());
    onFixedUpdate().Add(this, &EnemyCombatAircraft::RandomMoveLogic);
    onFixedUpdate().Add(this, &EnemyCombatAircraft::AvoidHandler);
    onFixedUpdate().Add(this, &EnemyCombatAircraft::FieldEdgeHandler);
}

// Waypoints around a wandering group can lead it ever further out; past the field's margin the
// pilot's bearing gives way to the turn back.
void EnemyCombatAircraft::FieldEdgeHandler() {
    Level* level = m_Level.get();
    if (!level) return;
    m_FieldEdge.Step(*this, level->MapLength(), Time().fixedDeltaTime);
    if (m_FieldEdge.JustReturned()) {
        targetTime = 1;
        currentTime = 1;
    }
}

void EnemyCombatAircraft::OnDestroy() {
    if (Level* level = m_Level.get()) level->RemoveSpaceObject(this);
    markers::Dispose(m_EnemyInfo);
}

CombatAircraft* EnemyCombatAircraft::GetAircraft() {
    auto* list = Entities().List(EnemyCombatAircraft::StaticType());
    if (!list || list->empty()) return nullptr;
    int i = Rng().Range(0, static_cast<int>(list->size()));
    return engine::TypeCast<CombatAircraft>((*list)[static_cast<size_t>(i)]);
}

// Every call adds the follow step, also when one is subscribed already: a switch straight from one
// target to another leaves it subscribed twice; each cancel removes one.
void EnemyCombatAircraft::ApplyTarget(Aircraft* t) {
    onFixedUpdate().Add(this, &EnemyCombatAircraft::FollowTarget);
    GunLaunch();
    target = Ref<Aircraft>(t);
}

void EnemyCombatAircraft::CancelTarget() {
    onFixedUpdate().Remove(this, &EnemyCombatAircraft::FollowTarget);
    StopGunLaunch();
    target.Reset();
}

void EnemyCombatAircraft::ApplyImpact(const IWeaponInfo& w) {
    CombatAircraft::ApplyImpact(w);
    if (IEnemyMarker* marker = enemyInfo()) {
        marker->ApplyAircraftInfo(TotalArmor() != 0 ? Armor() / TotalArmor() : 0);
        Aircraft* shooter = w.Owner();
        marker->ApplyHit(shooter && shooter->GetComponent<PlayerCombatAircraft>() != nullptr);
    }
    // A new waypoint at the next step.
    targetTime = 1;
    currentTime = 1;
}

void EnemyCombatAircraft::DestroyBehaviour(const IWeaponInfo& w) {
    PlaySpaceSound(m_Death, transform());
    CombatAircraft::DestroyBehaviour(w);
}

void EnemyCombatAircraft::NewRandomTarget() {
    mainTarget = Ref<CombatAircraft>(GetAircraft());
    Vector3 u = math::Normalized(Rng().InsideUnitSphere());
    float mapLength = m_Level ? m_Level->MapLength() : 0.0f;
    float r = Rng().Range(-mapLength, mapLength);
    m_RandomTarget = r * u;
    Vector3 around = mainTarget ? mainTarget->transform().position() : transform().position();
    m_CurrentTarget = around + r * u;
    m_RandomTarget.y = 0;
}

void EnemyCombatAircraft::RandomMoveLogic() {
    if (currentTime >= targetTime) {
        NewRandomTarget();
        targetTime = glm::distance(transform().position(), m_CurrentTarget) / Speed();
        currentTime = 0;
    }
    currentTime += Time().fixedDeltaTime;
    ApplyDirection();
}

void EnemyCombatAircraft::ApplyDirection() {
    currentTarget = m_CurrentTarget;
    Vector3 w = math::Normalized(currentTarget - transform().position());
    aiDirection = {w.x, w.z};
    direction = {w.x, 0, w.z};
}

void EnemyCombatAircraft::AvoidHandler() {
    Level* level = m_Level.get();
    if (!level) return;
    const Vector3 position = transform().position();
    const auto& objects = level->SpaceObjects();
    engine::SpatialGrid* grid = objects.size() >= Level::GridFrom ? &level->SpaceGrid() : nullptr;
    search::Closest closest = search::ClosestWithin(objects, &Component::gameObject(), position, AvoidDistance, grid);
    m_Index = static_cast<int>(objects.size());
    if (closest.index < 0) return;
    m_AvoidObject = objects[static_cast<size_t>(closest.index)];
    float k = m_AvoidCurve.Evaluate(closest.closeness);
    Vector3 away = math::Normalized(position - m_AvoidObject->transform().position());
    direction = math::Normalized(direction + k * away);
}

void EnemyCombatAircraft::FollowTargetLogic() {
    Event<>::Runs once(1);
    FollowTarget(once);
}

void EnemyCombatAircraft::FollowTarget(Event<>::Runs& runs) {
    // The runs come one right after another: only a missile launch does anything to the world in
    // between, so all they share is looked up again only after one.
    PlayerCombatAircraft* player = m_Player.get();
    Aircraft* t = target.get();
    float dt = Time().fixedDeltaTime;
    bool gunStopped = false;
    // Once a step toward the bearing leaves the direction as it was, so does every later one.
    bool settled = false;
    while (runs.Next()) {
        if (player && t) {
            // Nothing moved since the last run (of this step or, often, the step before): the
            // bearing and the distance still hold.
            FollowBearing& b = m_FollowBearing;
            if (b.poseWrites != Transform::PoseWrites() || b.player != player || b.target != t) {
                const Vector3 own = transform().position(), at = t->transform().position();
                Vector3 middle = (player->transform().position() + at) * 0.5f;
                b = {Transform::PoseWrites(), player, t, math::Normalized(middle - own), glm::distance(own, at)};
                settled = false;
            }
            if (!settled) {
                Vector3 next = math::MoveTowards(direction, b.toMiddle, dt);
                next.y = 0;
                settled = std::memcmp(&next, &direction, sizeof next) == 0;
                direction = next;
            }
            if (b.distance > GunRange) {
                // Stopping a stopped gun changes nothing.
                if (!gunStopped) StopGunLaunch();
                gunStopped = true;
                int n = Rng().Range(200, 500);
                if (m_FrameCount % 500 == n) {
                    MissleLaunch();
                    player = m_Player.get();
                    t = target.get();
                    dt = Time().fixedDeltaTime;
                    gunStopped = false;
                    settled = false;
                }
            }
        }
        m_FrameCount += 1;
    }
}

void EnemyCombatAircraft::Reflect(Reflector& r) {
    CombatAircraft::Reflect(r);
    r.Field("m_Death", m_Death);
    r.Field("enemySettings", enemySettings);
    r.Field("m_AvoidCurve", m_AvoidCurve);
}

} // namespace skyace
