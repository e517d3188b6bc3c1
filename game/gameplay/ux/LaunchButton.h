#pragma once
#include <string>

#include "engine/ui/PointerEvents.h"
#include "engine/ui/Text.h"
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

// Launches one missile per click (bound to its button's click in the template). Its button shows
// how many missiles are left and is shown disabled while none is; a press on the empty rack clicks.
class MissleLaunchButton : public LaunchButton, public engine::IPointerClickHandler {
    SKY_TYPE(MissleLaunchButton, LaunchButton)
public:
    Ref<engine::Text> m_Count;  // the number of missiles left
    std::string m_EmptySound;   // played for a press with none left

    void Launch() override;
    void Update() override;
    void OnPointerClick(engine::PointerEventData& e) override;
    void Reflect(Reflector& r) override {
        LaunchButton::Reflect(r);
        r.Field("m_Count", m_Count);
        r.Field("m_EmptySound", m_EmptySound);
    }

private:
    int m_ShownCount = -1;
};

} // namespace skyace
