#pragma once
#include <string>
#include <vector>

#include "game/gameplay/space/Aircraft.h"

namespace skyace {

class GunSlot;
class Level;
class MissleSlot;
class ICombatAircraftSettings;

// An aircraft that carries weapons and looks for a target: from a loadout it builds its parts, mounts
// a missile per missile mount and a gun in its gun mount; every frame it locks on to the nearest
// other combat aircraft inside a cone ahead of it.
class CombatAircraft : public Aircraft {
    SKY_TYPE(CombatAircraft, Aircraft)
public:
    struct WeaponSettings {
        std::vector<std::string> missles; // kept with the tuning; nothing reads it
        std::string gun;                  // likewise
        int searchTargetAngle = 60;       // full opening of the search cone, degrees
        void Reflect(Reflector& r) {
            r.Field("missles", missles);
            r.Field("gun", gun);
            r.Field("searchTargetAngle", searchTargetAngle);
        }
    };

    CombatAircraft() = default;
    CombatAircraft(const CombatAircraft& o) : Aircraft(o), weaponSettings(o.weaponSettings) {}

    WeaponSettings weaponSettings;

    void Initialize() override;
    void ApplyParts(const ICombatAircraftSettings& data);
    void ApplyParts(const std::string& wing, const std::string& body, const std::string& tail,
                    const std::string& color, const std::string& gun, const std::vector<std::string>& missles);

    virtual void GunLaunch();
    virtual void StopGunLaunch();
    // Launches the missile of the first occupied mount; its index, or -1.
    virtual int MissleLaunch();
    virtual void ApplyTarget(Aircraft* t);
    virtual void CancelTarget();
    void SearchTargetHandler();

    Aircraft* Target() const { return target.get(); }
    const std::vector<MissleSlot*>& MissleSlots() const { return missleSlots; }
    GunSlot* gunMount() const { return gunSlot; }
    // The mounted missiles left.
    int MissleCount() const;

    void Reflect(Reflector& r) override {
        Aircraft::Reflect(r);
        r.Field("weaponSettings", weaponSettings);
    }

protected:
    Ref<Aircraft> target;
    std::vector<MissleSlot*> missleSlots; // in hierarchy order: index i holds loadout missile i
    GunSlot* gunSlot = nullptr;
    bool m_SlotsFilled = false;

private:
    // The level this aircraft fights in, whose grid the search uses.
    Level* BattleLevel();

    float _minimalDistanceToTarget = 0;
    Ref<Aircraft> _tempTarget;
    Ref<Level> m_BattleLevel;
    engine::math::AngleLimit m_SearchCone{0}; // half the search angle, remade when the setting changes
};

} // namespace skyace
