#pragma once
#include "game/core/CoreBehaviour.h"

namespace skyace {

class IMoveable;
class PlayerCombatAircraft;

// Turns the background (an earth with clouds around it) so the ground seems to pass beneath the
// player's aircraft, at a tenth of its speed in degrees per fixed step.
class BackgroundCamera : public CoreBehaviour {
    SKY_TYPE(BackgroundCamera, CoreBehaviour)
public:
    BackgroundCamera() = default;
    BackgroundCamera(const BackgroundCamera& o) : CoreBehaviour(o), _clouds(o._clouds), _earth(o._earth) {}

    void Play(PlayerCombatAircraft* t);
    void Stop();
    Vector3 Axis() const { return direction; }

    void Reflect(Reflector& r) override;

private:
    void Spin();

    Ref<Transform> _clouds;
    Ref<Transform> _earth;
    Ref<PlayerCombatAircraft> target;
    Vector3 direction{0};
};

} // namespace skyace
