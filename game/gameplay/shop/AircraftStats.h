#pragma once
#include "game/repositories/ICombatAircraftSettings.h"
#include "game/repositories/PartsStorage.h"

namespace skyace {

class ShopItemBar;

// The four stat-bar values of a loadout, as the hangar and the shop show them.
//   Speed and Armor: the average of body, tail and wings.
//   Power: the gun's and every filled missile slot's Power, averaged over the gun and the filled slots.
//   React: the body/tail/wing average plus the gun's and the missiles' React, divided by the same
//   count as Power (the average itself is not counted), so it can pass 1; the bar clamps it.
struct AircraftStats {
    float Speed = 0, Power = 0, React = 0, Armor = 0;

    // KeyNotFoundError for a part name the catalogue does not hold.
    static AircraftStats Of(const ICombatAircraftSettings& loadout, const PartsStorage& catalogue);
    // Speed, Armor, React, Power, in that order; a missing bar is skipped.
    void ApplyTo(ShopItemBar* speed, ShopItemBar* power, ShopItemBar* react, ShopItemBar* armor) const;
};

} // namespace skyace
