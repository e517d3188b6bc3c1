#pragma once
#include <string>

#include "engine/scene/Component.h"

namespace skyace {

class CoreBehaviour;
class EnemyCombatAircraft;
class IEntitiesAccessible;
class IAssetsAccessible;
class PlayerCombatAircraft;

// The head-up marker of the player's aircraft, as the aircraft drives it: the marker shows the
// search cone and the locked target.
class IPlayerMarker {
public:
    virtual ~IPlayerMarker() = default;
    virtual void Initialize(PlayerCombatAircraft& aircraft) = 0;
    virtual void SetSearchTargetAngle(int angle) = 0;
    virtual void ApplyTarget(EnemyCombatAircraft* target) = 0;
    virtual void CancelTarget() = 0;
    // Whether the sight over the locked enemy is drawn: not while the enemy's arrow stands for it.
    virtual void ShowTarget(bool shown) { (void)shown; }
};

// An enemy's armour marker.
class IEnemyMarker {
public:
    virtual ~IEnemyMarker() = default;
    virtual void Initialize(EnemyCombatAircraft& aircraft) = 0;
    // The armour left, as a fraction of the full armour.
    virtual void ApplyAircraftInfo(float fraction) = 0;
    // A hit just landed; the player's own hits are confirmed to the player.
    virtual void ApplyHit(bool byPlayer) { (void)byPlayer; }
    // Whether the marker is drawn: not while the enemy's arrow stands for it.
    virtual void Show(bool shown) { (void)shown; }
};

namespace markers {

// Creates the marker template at `path` under the interface's interactables (the `ViewInteractables`
// of the entity registry) and returns its component implementing T. None when the scene has no
// interface or no such template: the battle runs the same without markers.
engine::Component* Create(CoreBehaviour& creator, const std::string& path, bool (*fits)(engine::Component&));

template <class T> T* Create(CoreBehaviour& creator, const std::string& path, engine::Ref<engine::Component>& handle) {
    engine::Component* c =
        Create(creator, path, [](engine::Component& x) { return engine::TypeCast<T>(&x) != nullptr; });
    handle = engine::Ref<engine::Component>(c);
    return c ? engine::TypeCast<T>(c) : nullptr;
}

// Disposes a marker that is still alive.
void Dispose(engine::Ref<engine::Component>& handle);

} // namespace markers
} // namespace skyace
