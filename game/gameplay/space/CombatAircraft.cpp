/*
 * Arms an aircraft from a loadout, fires what is mounted and picks a target. ApplyParts builds the
 * model through the base class, then gathers the mounts found in it and fills them; the launch
 * methods work on those mounts and do nothing before that. The search subscribed in Initialize
 * reports only changes of target, through the virtual ApplyTarget and CancelTarget, so a subclass
 * can react to them.
 */
#include "game/gameplay/space/CombatAircraft.h"

#include <limits>

#include "engine/core/Log.h"
#include "game/gameplay/space/Gun.h"
#include "game/gameplay/space/Level.h"
#include "game/gameplay/space/Missle.h"
#include "game/gameplay/space/Slot.h"
#include "game/gameplay/space/SpaceSearch.h"
#include "game/repositories/ICombatAircraftSettings.h"

namespace skyace {
namespace {
// Components of a hierarchy in hierarchy order, inactive ones included, leaving out part models that
// are on their way out (replaced parts go at the end of the frame).
template <class T> void CollectLive(GameObject& go, std::vector<T*>& out) {
    // Returns before the children are visited, so mounts deep inside a replaced part are left out
    // as well.
    if (go.IsDestroyScheduled()) return;
    for (auto& c : go.Components())
        if (auto* t = engine::TypeCast<T>(c.get())) out.push_back(t);
    for (size_t i = 0; i < go.transform().childCount(); ++i) CollectLive(go.transform().GetChild(i).gameObject(), out);
}
} // namespace

void CombatAircraft::Initialize() {
    Aircraft::Initialize();
    onUpdate().Add(this, &CombatAircraft::SearchTargetHandler);
}

void CombatAircraft::ApplyParts(const ICombatAircraftSettings& data) {
    ApplyParts(data.Wings(), data.Body(), data.Tail(), data.Color(), data.Gun(), data.Slots());
}

void CombatAircraft::ApplyParts(const std::string& wing, const std::string& body, const std::string& tail,
                                const std::string& color, const std::string& gun,
                                const std::vector<std::string>& missles) {
    Aircraft::ApplyParts(wing, body, tail, color);
    // The mounts are raw pointers into the part models, so they have to be gathered again after
    // the base class has changed the parts.
    missleSlots.clear();
    CollectLive(Component::gameObject(), missleSlots);
    std::vector<GunSlot*> guns;
    CollectLive(Component::gameObject(), guns);
    gunSlot = guns.empty() ? nullptr : guns.front();
    m_SlotsFilled = true;

    for (size_t i = 0; i < missleSlots.size(); ++i) {
        MissleSlot* mount = missleSlots[i];
        // Mount i takes missile i. An empty name leaves its mount bare without shifting the later
        // ones, and mounts beyond the end of the loadout get nothing.
        if (!mount->isEmpty() || i >= missles.size() || missles[i].empty()) continue;
        Missle* t = Assets().Get<Missle>(missles[i]);
        if (!t) {
            Log::Error("CombatAircraft: no missile template '" + missles[i] + "'");
            continue;
        }
        mount->Missle = missles[i];
        Missle* m = Create(t);
        mount->SetWeapon(m);
        m->SetOwner(this);
    }
    if (!gun.empty()) {
        Gun* t = Assets().Get<Gun>(gun);
        if (!t) Log::Error("CombatAircraft: no gun template '" + gun + "'");
        else if (!gunSlot) Log::Error("CombatAircraft '" + Component::gameObject().name + "' has no gun mount");
        else {
            Gun* g = Create(t);
            gunSlot->SetWeapon(g);
            g->SetOwner(this);
        }
    }
}

void CombatAircraft::GunLaunch() {
    if (!gunSlot) return;
    if (Weapon* w = gunSlot->GetWeapon()) w->Launch(transform().forward());
}

void CombatAircraft::StopGunLaunch() {
    if (!gunSlot) return;
    if (auto* g = engine::TypeCast<Gun>(gunSlot->GetWeapon())) g->StopLaunch();
}

int CombatAircraft::MissleLaunch() {
    if (!m_SlotsFilled) return -1;
    // One call uses at most one mount: with mount 0 empty and mount 1 loaded, mount 1 fires and
    // the result is 1.
    for (size_t i = 0; i < missleSlots.size(); ++i) {
        MissleSlot* mount = missleSlots[i];
        if (mount->isEmpty()) continue;
        if (auto* m = engine::TypeCast<Missle>(mount->GetWeapon())) {
            m->Launch(transform().forward());
            if (Aircraft* t = target.get()) m->ApplyTarget(t);
        }
        return static_cast<int>(i);
    }
    return -1;
}

int CombatAircraft::MissleCount() const {
    int n = 0;
    for (MissleSlot* s : missleSlots) n += s->isEmpty() ? 0 : 1;
    return n;
}

void CombatAircraft::ApplyTarget(Aircraft* t) { target = Ref<Aircraft>(t); }
void CombatAircraft::CancelTarget() { target.Reset(); }

void CombatAircraft::SearchTargetHandler() {
    const std::vector<CoreBehaviour*>* list = Entities().List(CombatAircraft::StaticType());
    _minimalDistanceToTarget = std::numeric_limits<float>::max();
    if (list) {
        // In a big battle the level keeps the aircraft by place; elsewhere every one is looked at.
        Level* level = BattleLevel();
        engine::SpatialGrid* grid =
            level && list->size() >= Level::GridFrom ? &level->CombatGrid(*list, Entities().Revision()) : nullptr;
        // The setting is the full opening, but the limit is measured from the nose: 60 degrees
        // allows 30 to either side.
        const float halfAngle = static_cast<float>(weaponSettings.searchTargetAngle) * 0.5f;
        if (!(m_SearchCone.degrees() == halfAngle)) m_SearchCone = engine::math::AngleLimit(halfAngle);
        search::Nearest nearest =
            search::NearestInCone(*list, *this, transform().position(), transform().forward(), m_SearchCone, grid);
        if (nearest.index >= 0) {
            _minimalDistanceToTarget = nearest.distance;
            // The index refers to the registry's list, which was asked for by the CombatAircraft
            // type; that is what the static cast rests on.
            _tempTarget = Ref<Aircraft>(static_cast<CombatAircraft*>((*list)[static_cast<size_t>(nearest.index)]));
        }
    }
    Aircraft* found = _tempTarget.get();
    // Keeping the same target makes no call. A switch straight to another one calls ApplyTarget
    // with no CancelTarget before it, and EnemyCombatAircraft's count of follow steps depends on
    // that.
    if (found && !(target == found)) ApplyTarget(found);
    else if (!found && target) CancelTarget();
    // Emptied so that a later search that finds nobody does not take up this result again.
    _tempTarget.Reset();
}

Level* CombatAircraft::BattleLevel() {
    // Looked up on first use and kept; while no level is found, each call searches the parents
    // again.
    if (!m_BattleLevel) m_BattleLevel = Ref<Level>(GetComponentInParent<Level>(true));
    return m_BattleLevel.get();
}

} // namespace skyace
