#pragma once
#include "game/core/CoreBehaviour.h"

namespace skyace {

class IMoveable;
class PlayerCombatAircraft;

// The background's point of view over an earth with clouds around it. It turns at a tenth of the
// player's speed in degrees per fixed step, about an axis from the aircraft's heading, so the ground
// seems to pass beneath; the scenery (earth and clouds) is laid out in the battle every frame as
// seen from that point of view: under the aircraft wherever it flies, turned the other way round.
class BackgroundCamera : public CoreBehaviour {
    SKY_TYPE(BackgroundCamera, CoreBehaviour)
public:
    BackgroundCamera() = default;
    BackgroundCamera(const BackgroundCamera& o)
        : CoreBehaviour(o), _clouds(o._clouds), _earth(o._earth), m_Scenery(o.m_Scenery) {}

    void Initialize() override;
    void Play(PlayerCombatAircraft* t);
    void Stop();
    Vector3 Axis() const { return direction; }

    void Reflect(Reflector& r) override;

private:
    void Spin();
    void Place();

    Ref<Transform> _clouds;
    Ref<Transform> _earth;
    Ref<Transform> m_Scenery; // carries the earth and the clouds; its authored height is kept
    Ref<PlayerCombatAircraft> target;
    Vector3 direction{0};
    float m_SceneryHeight = 0;
    Vector3 m_Beneath{0}; // where the scenery was last laid out (the aircraft's place)
};

} // namespace skyace
