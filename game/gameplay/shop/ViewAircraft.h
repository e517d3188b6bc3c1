#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "game/core/CoreBehaviour.h"
#include "game/repositories/PlayerStorage.h"

namespace skyace {

class Gun;
class GunSlot;
class Missle;
class MissleSlot;

// The player's aircraft as a 3D model on the hangar screens, built from the same part templates as
// in battle. Every fit writes the part into the stored loadout; after every change the models move
// to the "UI" layer (which the screens' preview camera draws) and OnChange is raised.
class ViewAircraft : public CoreBehaviour {
    SKY_TYPE(ViewAircraft, CoreBehaviour)
public:
    static constexpr const char* LayerName = "UI";

    struct AircraftBodySettings {
        engine::Ref<engine::Transform> main; // wing, body and tail models hang under it
        void Reflect(engine::Reflector& r) { r.Field("main", main); }
    };

    // Fits the stored loadout once; later calls do nothing.
    void Initialize() override;
    void ApplyWing(const std::string& wing);
    void ApplyBody(const std::string& body);
    void ApplyTail(const std::string& tail);
    void ApplyGun(const std::string& gun);
    void ApplyColor(const std::string& color);
    // Replaces the model on mount `index`; an empty name, no wing model or an index beyond the
    // wing's mounts only removes the old model.
    void ApplyMissle(int index, const std::string& missle);
    // Re-applies every stored slot; the argument is not consulted.
    void MissleChange(PlayerStorage::StorageData& data);
    void ApplyLayers();
    // `layer` on every active object of `target`'s hierarchy, `target` included.
    static void SetLayers(engine::Transform& target, int layer);

    // Missile mounts of the current model.
    int SlotCount() const { return static_cast<int>(missleSlots.size()); }
    // Raised after every change of the models.
    engine::Event<> OnChange;

    engine::GameObject* WingModel() const { return wing.get(); }
    engine::GameObject* BodyModel() const { return body.get(); }
    engine::GameObject* TailModel() const { return tail.get(); }
    Gun* GunModel() const { return gun.get(); }
    // The missile model on mount `index`, or none.
    Missle* MissleModel(int index) const;

    void OnDisable() override;
    void Reflect(engine::Reflector& r) override {
        CoreBehaviour::Reflect(r);
        r.Field("_internalSettings", _internalSettings);
    }
    void OnValidate() override;

protected:
    engine::Transform& main() const;

private:
    // The part's template from the catalogue name; throws when the name or the template is missing.
    engine::GameObject& PartTemplate(const std::string& name) const;
    void ReplaceModel(engine::Ref<engine::GameObject>& model, const std::string& name);
    std::vector<engine::Ref<MissleSlot>> MountsOf(engine::GameObject* model) const;

    AircraftBodySettings _internalSettings;
    engine::Ref<engine::GameObject> wing;
    engine::Ref<engine::GameObject> body;
    engine::Ref<engine::GameObject> tail;
    std::vector<engine::Ref<MissleSlot>> missleSlots;
    std::map<int, engine::Ref<Missle>> missles;
    engine::Ref<GunSlot> gunSlot;
    engine::Ref<Gun> gun;
    engine::Ref<PlayerStorage> m_Subscribed;
};

} // namespace skyace
