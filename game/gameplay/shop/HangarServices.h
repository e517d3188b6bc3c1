#pragma once
#include "game/repositories/MoneyStorage.h"
#include "game/repositories/PartsStorage.h"
#include "game/repositories/PlayerStorage.h"
#include "game/repositories/ShopStorage.h"

namespace skyace {

class ISProvider;
class GAProvider;

// What the hangar and shop screens reach: the storages through the core's storage registry, the
// catalogue, the ad and analytics providers. Lookups give none when nothing is registered, except the
// catalogue and the player storage, without which no screen here can show anything.
namespace hangar {
MoneyStorage* Money();
ShopStorage* Inventory();
// std::logic_error when there is no player storage.
PlayerStorage& Player();
// std::logic_error when no catalogue is registered.
const PartsStorage& Catalogue();
ISProvider* Ads();
GAProvider* Analytics();
} // namespace hangar

} // namespace skyace
