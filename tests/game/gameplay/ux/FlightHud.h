#pragma once
#include <functional>

#include "game/gameplay/shop/StartView.h"
#include "game/gameplay/space/EnemyCombatAircraft.h"
#include "game/gameplay/space/Level.h"
#include "game/gameplay/space/LevelSpace.h"
#include "game/gameplay/space/PlayerCombatAircraft.h"
#include "game/gameplay/ux/MainView.h"
#include "UxTest.h"

namespace ux_testing {

// A hit of a given strength, from a given aircraft.
struct Hit : IWeaponInfo {
    Aircraft* owner;
    float damage;
    Hit(float d, Aircraft* o) : owner(o), damage(d) {}
    Aircraft* Owner() const override { return owner; }
    float GetDamage() const override { return damage; }
};

// The shipped game taken from the hangar into the battle of one level.
class FlightHud : public UxTest {
protected:
    // `prepare` runs in the hangar, before the battle starts.
    MainView* Fly(int index, const std::function<void()>& prepare = {}) {
        StartGame();
        if (prepare) prepare();
        Core().Entities().Get<LevelSpace>()->SetLevelIndex(index);
        Click(*Live<StartView>("StartView"), "Start");
        Frames(1);
        return Live<MainView>("MainView");
    }
    Level* CurrentLevel() { return Core().Entities().Get<LevelSpace>()->CurrentLevel(); }
    PlayerCombatAircraft* Player() { return CurrentLevel()->Player(); }
    EnemyCombatAircraft* Enemy(size_t i) { return CurrentLevel()->EnemyList().at(i).get(); }
    void Kill(Aircraft* victim) { victim->ApplyImpact(Hit(1e6f, Player())); }
};

} // namespace ux_testing
