#pragma once
#include "engine/ui/PointerEvents.h"
#include "game/core/CoreBehaviour.h"

namespace skyace {

class PlayerCombatAircraft;

// An on-screen fire button. It finds the player's aircraft at the moment of the press, so it needs no
// wiring to the level that is loaded.
class LaunchButton : public CoreBehaviour {
    SKY_ABSTRACT_TYPE(LaunchButton, CoreBehaviour)
public:
    void Initialize() override { CoreBehaviour::Initialize(); }
    virtual void Launch() = 0;

protected:
    // The player's aircraft while one is in play; none without a core or a level.
    static PlayerCombatAircraft* Player();
};

// Fires the gun while held. Sliding the finger off the button stops it; sliding back does not
// restart it.
class GunLaunchButton : public LaunchButton,
                        public engine::IPointerExitHandler,
                        public engine::IPointerDownHandler,
                        public engine::IPointerUpHandler {
    SKY_TYPE(GunLaunchButton, LaunchButton)
public:
    void Launch() override;
    void StopLaunch();

    void OnPointerExit(engine::PointerEventData& e) override;
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
};

// Launches one missile per click (bound to its button's click in the template). Its button is shown
// disabled while no missile is left to launch.
class MissleLaunchButton : public LaunchButton {
    SKY_TYPE(MissleLaunchButton, LaunchButton)
public:
    void Launch() override;
    void Update() override;
};

} // namespace skyace
