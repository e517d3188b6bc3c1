#pragma once
#include <vector>

#include "engine/math/Math.h"
#include "game/gameplay/space/SpaceInterfaces.h"

namespace engine {
class SpatialGrid;
}

namespace skyace {

class CoreBehaviour;
class CombatAircraft;

// The battle's two searches over its lists. Each runs as a scan of the whole list or, given a grid of
// the list (item i at entry i's position, fresh), over the entries near enough to matter; both give
// the same answer, ties going to the earlier entry.
namespace search {

struct Closest {
    int index = -1;        // in the list; -1 when nothing is within reach
    float closeness = 0;   // 1 - distance / reach
};

// The entry of `objects` closest to `position` within `reach`, leaving out `self`'s own object.
Closest ClosestWithin(const std::vector<ISpaceObject*>& objects, const engine::GameObject* self,
                      engine::Vector3 position, float reach, engine::SpatialGrid* grid);

struct Nearest {
    int index = -1; // in the list; -1 when the cone is empty
    float distance = 0;
};

// The nearest of `candidates` (combat aircraft, as the entity registry lists them) whose direction
// from `position` lies within `halfAngle` degrees of `forward`, leaving out `self` and its object.
Nearest NearestInCone(const std::vector<CoreBehaviour*>& candidates, const CombatAircraft& self,
                      engine::Vector3 position, engine::Vector3 forward, const engine::math::AngleLimit& halfAngle,
                      engine::SpatialGrid* grid);
inline Nearest NearestInCone(const std::vector<CoreBehaviour*>& candidates, const CombatAircraft& self,
                             engine::Vector3 position, engine::Vector3 forward, float halfAngle,
                             engine::SpatialGrid* grid) {
    return NearestInCone(candidates, self, position, forward, engine::math::AngleLimit(halfAngle), grid);
}

} // namespace search
} // namespace skyace
