#pragma once
#include <string>

#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/CoreBehaviour.h"
#include "game/gameplay/space/AircraftMarkers.h"
#include "game/gameplay/ux/EnemyTarget.h"

namespace skyace {

class EnemyCombatAircraft;
class PlayerCombatAircraft;

// The player's marker: it follows the aircraft across the screen, turns with its heading, shows the
// target-search cone as two lines, the armour left, and a lock-on mark over the locked enemy.
class PlayerInfo : public CoreBehaviour, public IPlayerMarker {
    SKY_TYPE(PlayerInfo, CoreBehaviour)
public:
    struct InternalSettings {
        engine::Ref<engine::Image> ArmorBar;
        engine::Ref<engine::RectTransform> body;
        engine::Ref<engine::RectTransform> left;
        engine::Ref<engine::RectTransform> right;
        std::string target; // the lock-on mark's template
        void Reflect(engine::Reflector& r) {
            r.Field("ArmorBar", ArmorBar);
            r.Field("body", body);
            r.Field("left", left);
            r.Field("right", right);
            r.Field("target", target);
        }
    };

    using CoreBehaviour::Initialize;
    void Initialize(PlayerCombatAircraft& aircraft) override;
    void SetSearchTargetAngle(int searchTargetAngle) override;
    void ApplyTarget(EnemyCombatAircraft* target) override;
    void CancelTarget() override;
    void DamageHandler(float armor, float total);
    void FollowAircraftHandler();
    void TargetSpyEnemyHandler();
    void OnDisable() override;

    EnemyTarget* Target() const { return target.get(); }
    EnemyCombatAircraft* LockedEnemy() const;

    void Reflect(engine::Reflector& r) override {
        CoreBehaviour::Reflect(r);
        r.Field("_internalSettings", _internalSettings);
    }

private:
    InternalSettings _internalSettings;
    engine::Camera* mainCamera = nullptr;
    engine::Ref<engine::RectTransform> rectTransform;
    engine::Ref<PlayerCombatAircraft> aircraft;
    engine::Ref<EnemyCombatAircraft> enemyTarget;
    engine::Vector3 _euler{0};
    engine::Vector3 _leftEuler{0};
    engine::Vector3 _rightEuler{0};
    engine::Ref<EnemyTarget> target;
    bool m_Spying = false;
};

} // namespace skyace
