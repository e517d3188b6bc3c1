#pragma once
#include <string>

#include "engine/math/Curve.h"
#include "game/gameplay/space/AircraftMarkers.h"
#include "game/gameplay/space/CombatAircraft.h"
#include "game/gameplay/space/FieldEdge.h"

namespace skyace {

class Level;
class PlayerCombatAircraft;

// An enemy aircraft and its pilot: it wanders between random waypoints placed around a random enemy,
// swerves away from the closest aircraft within 10 units, and while it has a target fires its gun,
// leans toward the point midway between the player and that target, stops firing beyond 30 units
// and then now and then launches a missile. A hit makes it choose a new waypoint at once. Strayed
// far off the field, it is turned back like the player and picks a fresh waypoint once inside.
class EnemyCombatAircraft : public CombatAircraft {
    SKY_TYPE(EnemyCombatAircraft, CombatAircraft)
public:
    struct EnemySettings {
        std::string enemyInfoUserInterface; // the armour marker's template
        void Reflect(Reflector& r) { r.Field("enemyInfoUserInterface", enemyInfoUserInterface); }
    };

    EnemyCombatAircraft() = default;
    EnemyCombatAircraft(const EnemyCombatAircraft& o)
        : CombatAircraft(o), m_Death(o.m_Death), enemySettings(o.enemySettings), m_AvoidCurve(o.m_AvoidCurve) {}

    static constexpr float AvoidDistance = 10.0f;
    static constexpr float GunRange = 30.0f;

    std::string m_Death; // sound when destroyed
    EnemySettings enemySettings;

    void Awake() override;
    void Initialize() override;
    void Start() override;
    void OnDestroy() override;

    // A random registered enemy aircraft, possibly this one.
    CombatAircraft* GetAircraft();
    void ApplyTarget(Aircraft* t) override;
    void CancelTarget() override;
    void ApplyImpact(const IWeaponInfo& w) override;
    void DestroyBehaviour(const IWeaponInfo& w) override;

    void NewRandomTarget();
    void RandomMoveLogic();
    void AvoidHandler();
    // One follow step (as a subscription runs it once).
    void FollowTargetLogic();
    // The follow steps due in this physics step: subscribed once per target switch, it is often due
    // many times over.
    void FollowTarget(Event<>::Runs& runs);
    void FieldEdgeHandler();
    bool IsReturning() const { return m_FieldEdge.IsReturning(); }

    Vector3 CurrentWaypoint() const { return m_CurrentTarget; }
    Vector3 RandomOffset() const { return m_RandomTarget; }
    CombatAircraft* MainTarget() const { return mainTarget.get(); }
    ISpaceObject* AvoidObject() const { return m_AvoidObject; }
    const Curve& AvoidCurve() const { return m_AvoidCurve; }
    float TargetTime() const { return targetTime; }
    float CurrentTime() const { return currentTime; }
    int FrameCount() const { return m_FrameCount; }
    void SetFrameCount(int n) { m_FrameCount = n; }
    Vector2 AiDirection() const { return aiDirection; }
    IEnemyMarker* enemyInfo() const { return engine::TypeCast<IEnemyMarker>(m_EnemyInfo.get()); }

    void Reflect(Reflector& r) override;

private:
    void ApplyDirection();

    Ref<CombatAircraft> mainTarget;
    Vector3 currentTarget{0};
    Vector2 aiDirection{0};
    float targetTime = 0;
    float currentTime = 0;
    Ref<Level> m_Level;
    Curve m_AvoidCurve;
    ISpaceObject* m_AvoidObject = nullptr;
    int m_Index = 0;
    Vector3 m_RandomTarget{0};
    Vector3 m_CurrentTarget{0};
    Ref<PlayerCombatAircraft> m_Player;
    int m_FrameCount = 0;
    struct FollowBearing {
        uint64_t poseWrites = ~uint64_t{0};
        const void* player = nullptr;
        const void* target = nullptr;
        Vector3 toMiddle{0}; // unit vector toward the middle of the player and the target
        float distance = 0;  // to the target
    };
    FollowBearing m_FollowBearing;
    Ref<Component> m_EnemyInfo;
    FieldEdge m_FieldEdge;
};

} // namespace skyace
