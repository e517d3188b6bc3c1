#include "game/gameplay/shop/AircraftStats.h"

#include "game/gameplay/shop/ShopItemBar.h"

namespace skyace {

AircraftStats AircraftStats::Of(const ICombatAircraftSettings& loadout, const PartsStorage& catalogue) {
    const auto& b = catalogue.Get(loadout.Body());
    const auto& w = catalogue.Get(loadout.Wings());
    const auto& t = catalogue.Get(loadout.Tail());
    const auto& g = catalogue.Get(loadout.Gun());
    AircraftStats s;
    s.Speed = (b.Speed + t.Speed + w.Speed) / 3.0f;
    s.React = (b.React + t.React + w.React) / 3.0f;
    s.Armor = (b.Armor + t.Armor + w.Armor) / 3.0f;
    s.Power = g.Power;
    s.React = s.React + g.React;
    float count = 1;
    for (const std::string& slot : loadout.Slots()) {
        if (slot.empty()) continue;
        const auto& m = catalogue.Get(slot);
        s.Power = s.Power + m.Power;
        s.React = s.React + m.React;
        count = count + 1;
    }
    s.Power = s.Power / count;
    s.React = s.React / count;
    return s;
}

void AircraftStats::ApplyTo(ShopItemBar* speed, ShopItemBar* power, ShopItemBar* react, ShopItemBar* armor) const {
    if (speed) speed->ApplyValue(Speed);
    if (armor) armor->ApplyValue(Armor);
    if (react) react->ApplyValue(React);
    if (power) power->ApplyValue(Power);
}

} // namespace skyace
