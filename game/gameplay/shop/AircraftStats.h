#pragma once
#include "game/repositories/ICombatAircraftSettings.h"
#include "game/repositories/PartsStorage.h"

namespace skyace {

class ShopItemBar;

// The four stat bars' values for a loadout, as the hangar and the shop show them. Speed and Armor
// average body, tail and wings; Power averages the gun and every filled missile slot; React adds the
// body/tail/wing average to the gun's and the missiles' React and divides by the gun and the filled
// slots only, so it may exceed the others' scale (the bar clamps it).
struct AircraftStats {
    float Speed = 0, Power = 0, React = 0, Armor = 0;

    // Looks every part up in the catalogue (KeyNotFoundError for a name it does not hold).
    static AircraftStats Of(const ICombatAircraftSettings& loadout, const PartsStorage& catalogue);
    // Speed, Armor, React, Power, in that order; missing bars are skipped.
    void ApplyTo(ShopItemBar* speed, ShopItemBar* power, ShopItemBar* react, ShopItemBar* armor) const;
};

} // namespace skyace
