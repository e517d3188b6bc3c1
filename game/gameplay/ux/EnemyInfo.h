#pragma once
#include <string>

#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/CoreBehaviour.h"
#include "game/gameplay/space/AircraftMarkers.h"

namespace skyace {

class EnemyCombatAircraft;

// An enemy's marker on the flight view: follows its aircraft and turns with its heading whenever a
// frame is drawn, shows its armour, and removes itself at the first physics step after the aircraft
// is gone.
class EnemyInfo : public CoreBehaviour, public IEnemyMarker {
    SKY_TYPE(EnemyInfo, CoreBehaviour)
    SKY_RECYCLABLE(EnemyInfo)
public:
    struct InternalSettings {
        Ref<Image> armorFill; // filled image
        void Reflect(Reflector& r) { r.Field("armorFill", armorFill); }
    };

    InternalSettings _internalSettings;
    std::string m_HitSound; // played when the player's fire lands on this enemy

    using CoreBehaviour::Initialize;
    void Initialize(EnemyCombatAircraft& aircraft) override;
    void ApplyAircraftInfo(float valueNormalized) override;
    // Flashes the ring (the marker's "Hit" animation state, when it has one).
    void ApplyHit(bool byPlayer) override;
    void Show(bool shown) override;
    void WatchAircraftHandler();
    void PlaceHandler();

    void OnDisable() override;
    void Reflect(Reflector& r) override {
        CoreBehaviour::Reflect(r);
        r.Field("_internalSettings", _internalSettings);
        r.Field("m_HitSound", m_HitSound);
    }

    EnemyCombatAircraft* Aircraft() const { return aircraft.get(); }

private:
    bool AircraftInPlay() const;

    Ref<RectTransform> rectTransform;
    Ref<engine::Camera> mainCamera;
    Ref<EnemyCombatAircraft> aircraft;
    Vector3 _euler{0};
};

} // namespace skyace
