/*
 * Reduces a loadout to four bar values by looking up its parts in the catalogue and averaging
 * them, then hands the values to whichever bars exist.
 */
#include "game/gameplay/shop/AircraftStats.h"

#include "game/gameplay/shop/ShopItemBar.h"

namespace skyace {

AircraftStats AircraftStats::Of(const ICombatAircraftSettings& loadout, const PartsStorage& catalogue) {
    const PartsStorage::PartData& b = catalogue.Get(loadout.Body());
    const PartsStorage::PartData& w = catalogue.Get(loadout.Wings());
    const PartsStorage::PartData& t = catalogue.Get(loadout.Tail());
    const PartsStorage::PartData& g = catalogue.Get(loadout.Gun());
    AircraftStats s;
    s.Speed = (b.Speed + t.Speed + w.Speed) / 3.0f;
    s.React = (b.React + t.React + w.React) / 3.0f;
    s.Armor = (b.Armor + t.Armor + w.Armor) / 3.0f;
    s.Power = g.Power;
    s.React += g.React;
    // Starts at 1 for the gun, so the divisions below are valid even with every slot empty. With a
    // body/tail/wing React of 0.5, a gun of 0.3 and one missile of 0.4, count is 2 and React is
    // 1.2 / 2 = 0.6.
    int count = 1;
    for (const std::string& name : loadout.Slots()) {
        if (name.empty()) continue;
        const PartsStorage::PartData& m = catalogue.Get(name);
        s.Power += m.Power;
        s.React += m.React;
        ++count;
    }
    s.Power /= static_cast<float>(count);
    s.React /= static_cast<float>(count);
    return s;
}

void AircraftStats::ApplyTo(ShopItemBar* speed, ShopItemBar* power, ShopItemBar* react, ShopItemBar* armor) const {
    if (speed) speed->ApplyValue(Speed);
    if (armor) armor->ApplyValue(Armor);
    if (react) react->ApplyValue(React);
    if (power) power->ApplyValue(Power);
}

} // namespace skyace
