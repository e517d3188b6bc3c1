#pragma once
#include <functional>

#include "game/gameplay/shop/StartView.h"
#include "game/gameplay/space/EnemyCombatAircraft.h"
#include "game/gameplay/space/Level.h"
#include "game/gameplay/space/LevelSpace.h"
#include "game/gameplay/space/PlayerCombatAircraft.h"
#include "game/gameplay/ux/MainView.h"
#include "game/sound/SoundSystem.h"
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
    // How many players of the sound `name` the sound system has started and not yet ended.
    int Playing(const std::string& name) {
        int n = 0;
        engine::Transform& sounds = StaticInstances::GetInstance<SoundSystem>()->transform();
        for (size_t i = 0; i < sounds.childCount(); ++i) {
            engine::GameObject& g = sounds.GetChild(i).gameObject();
            n += g.name == name && !g.IsDestroyScheduled() ? 1 : 0;
        }
        return n;
    }
};

} // namespace ux_testing
