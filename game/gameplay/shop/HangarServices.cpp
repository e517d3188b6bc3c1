/*
 * Finds the storages and providers the hangar uses. Nothing is cached: each call asks the
 * registries again and gives what is registered at that moment. Money, inventory and player come
 * from the core engine's storage list, the catalogue and the two providers from the static
 * instances.
 */
#include "game/gameplay/shop/HangarServices.h"

#include <stdexcept>

#include "game/core/CoreEngine.h"
#include "game/core/StaticInstances.h"
#include "game/services/GAProvider.h"
#include "game/services/ISProvider.h"

namespace skyace::hangar {
namespace {
// Checks for the engine first, so a call made without one gives null, which Money and Inventory
// pass on and Player turns into an exception.
template <class T> T* Registered() {
    if (!StaticInstances::HasInstance<CoreEngine>()) return nullptr;
    return StaticInstances::GetInstance<CoreEngine>()->Storage().Get<T>();
}
} // namespace

MoneyStorage* Money() { return Registered<MoneyStorage>(); }
ShopStorage* Inventory() { return Registered<ShopStorage>(); }

PlayerStorage& Player() {
    PlayerStorage* player = Registered<PlayerStorage>();
    if (!player) throw std::logic_error("the hangar needs the PlayerStorage in the storage list");
    return *player;
}

const PartsStorage& Catalogue() {
    if (!StaticInstances::HasInstance<PartsStorage>())
        throw std::logic_error("the hangar needs the PartsStorage catalogue in the storage list");
    return *StaticInstances::GetInstance<PartsStorage>();
}

ISProvider* Ads() { return StaticInstances::HasInstance<ISProvider>() ? StaticInstances::GetInstance<ISProvider>() : nullptr; }
GAProvider* Analytics() {
    return StaticInstances::HasInstance<GAProvider>() ? StaticInstances::GetInstance<GAProvider>() : nullptr;
}

} // namespace skyace::hangar
