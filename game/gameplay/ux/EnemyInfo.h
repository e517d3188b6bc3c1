#pragma once
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/CoreBehaviour.h"
#include "game/gameplay/space/AircraftMarkers.h"

namespace skyace {

class EnemyCombatAircraft;

// An enemy's marker: it follows its aircraft, turns with its heading, shows its armour, and removes
// itself once the aircraft is gone.
class EnemyInfo : public CoreBehaviour, public IEnemyMarker {
    SKY_TYPE(EnemyInfo, CoreBehaviour)
public:
    struct InternalSettings {
        engine::Ref<engine::Image> armorFill;
        void Reflect(engine::Reflector& r) { r.Field("armorFill", armorFill); }
    };

    using CoreBehaviour::Initialize;
    void Initialize(EnemyCombatAircraft& aircraft) override;
    void ApplyAircraftInfo(float valueNormalized) override;
    void FollowAircraftHandler();

    void Reflect(engine::Reflector& r) override {
        CoreBehaviour::Reflect(r);
        r.Field("_internalSettings", _internalSettings);
    }

private:
    InternalSettings _internalSettings;
    engine::Ref<engine::RectTransform> rectTransform;
    engine::Camera* mainCamera = nullptr;
    engine::Ref<EnemyCombatAircraft> aircraft;
    engine::Vector3 _euler{0};
};

} // namespace skyace
