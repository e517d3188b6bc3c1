#pragma once
#include <string>
#include <vector>

namespace skyace {

class PartsStorage;
class ShopStorage;
class PlayerStorage;
class EnemyData;
class IStorageAccessible;

// Checks the authored game data and the loaded save files against the parts catalogue once at
// start, so a broken name or a bad count shows up as a clear error naming the file and the entry,
// not as a failure in the middle of a level. Two catalogue entries with one name are already refused
// by the catalogue itself.
class GameDataValidator {
public:
    struct Input {
        const PartsStorage* parts = nullptr;
        const ShopStorage* shop = nullptr;
        const PlayerStorage* player = nullptr;
        std::vector<const EnemyData*> enemies;
    };

    // Every problem found, one line each: "data error: <file>: <entry>: <problem>".
    static std::vector<std::string> Validate(const Input& input);

    // Validates the running game's data: the registered catalogue, the shop and player storages, and
    // every EnemyData asset under the resource folder. Logs each problem as an error and returns them.
    // Does nothing when no catalogue is registered (a scene without game data).
    static std::vector<std::string> Run(const IStorageAccessible& storages);
};

} // namespace skyace
