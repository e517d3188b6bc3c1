#pragma once
#include <string>

#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/CoreBehaviour.h"
#include "game/gameplay/space/AircraftMarkers.h"

namespace skyace {

class EnemyCombatAircraft;
class EnemyTarget;
class PlayerCombatAircraft;

// The player's marker on the flight view: follows the aircraft across the canvas and turns with its
// heading, opens two lines to the aircraft's target-search cone, shows the armour left, and keeps a
// sight over the enemy the aircraft has locked on. It and the sight are placed whenever a frame is
// drawn; the sight goes at the first physics step after its enemy is gone.
class PlayerInfo : public CoreBehaviour, public IPlayerMarker {
    SKY_TYPE(PlayerInfo, CoreBehaviour)
public:
    struct InternalSettings {
        Ref<Image> ArmorBar;       // filled image
        Ref<RectTransform> body;   // the aircraft's silhouette; only the template uses it
        Ref<RectTransform> left;   // left line of the search cone
        Ref<RectTransform> right;  // right line
        std::string target;        // template of the sight
        void Reflect(Reflector& r) {
            r.Field("ArmorBar", ArmorBar);
            r.Field("body", body);
            r.Field("left", left);
            r.Field("right", right);
            r.Field("target", target);
        }
    };

    InternalSettings _internalSettings;

    using CoreBehaviour::Initialize;
    void Initialize(PlayerCombatAircraft& aircraft) override;
    void SetSearchTargetAngle(int searchTargetAngle) override;
    void ApplyTarget(EnemyCombatAircraft* target) override;
    void CancelTarget() override;
    void ShowTarget(bool shown) override;
    void DamageHandler(float armor, float total);
    void FollowAircraftHandler();
    void TargetSpyEnemyHandler();
    void PlaceTargetHandler();

    void OnDisable() override;
    void Reflect(Reflector& r) override {
        CoreBehaviour::Reflect(r);
        r.Field("_internalSettings", _internalSettings);
    }

    EnemyTarget* Target() const { return target.get(); }
    EnemyCombatAircraft* LockedEnemy() const { return enemyTarget.get(); }
    PlayerCombatAircraft* Aircraft() const { return aircraft.get(); }

private:
    // The aircraft's place on the flight view's canvas; false when there is no canvas to map onto.
    bool CanvasPoint(const engine::Transform& of, Vector2& point) const;

    Ref<engine::Camera> mainCamera;
    Ref<RectTransform> rectTransform;
    Ref<PlayerCombatAircraft> aircraft;
    Ref<EnemyCombatAircraft> enemyTarget;
    Vector3 _euler{0};
    Vector3 _leftEuler{0};
    Vector3 _rightEuler{0};
    Ref<EnemyTarget> target;
};

} // namespace skyace
