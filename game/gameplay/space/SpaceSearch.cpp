#include "game/gameplay/space/SpaceSearch.h"

#include <algorithm>
#include <limits>

#include "engine/physics/SpatialGrid.h"
#include "game/gameplay/space/CombatAircraft.h"

namespace skyace::search {
namespace {

// The grid answers in x–z distance, never more than the distance in space: a little extra reach
// keeps rounding from leaving out an entry right at the edge.
float GridReach(float reach) { return reach * (1.0f + 1e-4f) + 1e-3f; }

} // namespace

Closest ClosestWithin(const std::vector<ISpaceObject*>& objects, const engine::GameObject* self,
                      engine::Vector3 position, float reach, engine::SpatialGrid* grid) {
    Closest best;
    // Entries may come in any order: of equally close ones the earliest wins, as in a scan.
    auto consider = [&](size_t i) {
        ISpaceObject* o = objects[i];
        if (&o->gameObject() == self) return;
        float closeness = 1.0f - std::min(glm::distance(o->transform().position(), position) / reach, 1.0f);
        const int at = static_cast<int>(i);
        if (closeness > best.closeness || (closeness == best.closeness && best.index >= 0 && at < best.index)) {
            best.closeness = closeness;
            best.index = at;
        }
    };
    if (!grid) {
        for (size_t i = 0; i < objects.size(); ++i) consider(i);
        return best;
    }
    grid->VisitWithin(position.x, position.z, GridReach(reach), [&](uint32_t i) {
        if (i < objects.size()) consider(i);
    });
    return best;
}

Nearest NearestInCone(const std::vector<CoreBehaviour*>& candidates, const CombatAircraft& self,
                      engine::Vector3 position, engine::Vector3 forward, const engine::math::AngleLimit& halfAngle,
                      engine::SpatialGrid* grid) {
    Nearest best;
    best.distance = std::numeric_limits<float>::max();
    const engine::GameObject* own = &self.Component::gameObject();
    // The registry lists an instance only under the names of its own classes.
    auto aircraftAt = [&](size_t i) -> const CombatAircraft* {
        const CombatAircraft* c = static_cast<const CombatAircraft*>(candidates[i]);
        return c == &self || &c->Component::gameObject() == own ? nullptr : c;
    };
    if (!grid) {
        for (size_t i = 0; i < candidates.size(); ++i) {
            const CombatAircraft* c = aircraftAt(i);
            if (!c) continue;
            engine::Vector3 v = c->transform().position() - position;
            // The cone's angle only for one that would be nearer.
            float d = glm::length(v);
            if (d < best.distance && halfAngle.Admits(forward, v)) {
                best.distance = d;
                best.index = static_cast<int>(i);
            }
        }
        return best;
    }
    // Nearest cells first; the cone's angle is only worked out for one that would be nearer.
    grid->VisitNearest(position.x, position.z, [&](uint32_t i) {
        if (i >= candidates.size()) return best.distance;
        const CombatAircraft* c = aircraftAt(i);
        if (!c) return best.distance;
        engine::Vector3 v = c->transform().position() - position;
        float d = glm::length(v);
        bool nearer = d < best.distance || (d == best.distance && best.index >= 0 && static_cast<int>(i) < best.index);
        if (nearer && halfAngle.Admits(forward, v)) {
            best.distance = d;
            best.index = static_cast<int>(i);
        }
        return best.distance;
    });
    return best;
}

} // namespace skyace::search
