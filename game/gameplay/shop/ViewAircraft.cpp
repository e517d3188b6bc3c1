/*
 * Builds the hangar's aircraft model from the player's stored loadout and writes new fits back to
 * it. Wing, body and tail hang under the model root, the gun on a GunSlot and the missiles on the
 * MissleSlots of the wing, so the wing has to be there before a missile can be fitted. A fit
 * removes the old model, instantiates the part's template, stores the name and ends in
 * ApplyLayers, which raises OnChange. Once Initialize has subscribed to the player's storage, a
 * change there comes back through MissleChange, which refits the missiles.
 */
#include "game/gameplay/shop/ViewAircraft.h"

#include <stdexcept>

#include "engine/Engine.h"
#include "engine/assets/AssetError.h"
#include "engine/scene/Layers.h"
#include "game/gameplay/shop/HangarServices.h"
#include "game/gameplay/space/Gun.h"
#include "game/gameplay/space/Missle.h"
#include "game/gameplay/space/Slot.h"

namespace skyace {
namespace {
// A replaced model leaves at once: its mounts must not be found again before the end of the frame.
void Remove(engine::GameObject* model) {
    if (!model) return;
    model->SetActive(false);
    engine::Destroy(model);
}
} // namespace

engine::Transform& ViewAircraft::main() const {
    engine::Transform* t = _internalSettings.main.get();
    if (!t) throw std::logic_error("ViewAircraft on '" + gameObject().name + "': _internalSettings.main is not set");
    return *t;
}

void ViewAircraft::Initialize() {
    if (IsInitialized()) return;
    CoreBehaviour::Initialize();
    gunSlot = engine::Ref<GunSlot>(GetComponentInChildren<GunSlot>());
    missles.clear();
    PlayerStorage& player = hangar::Player();
    // Each fit writes back the value it read, which the storage ignores as unchanged.
    const PlayerStorage::StorageData& data = player.Data();
    // Copied before the first fit, because the fits write to the same storage these names are read
    // from.
    const std::string gunName = data.Gun(), wingName = data.Wings(), bodyName = data.Body(),
                      tailName = data.Tail(), colorName = data.Color();
    const std::vector<std::string> slots = data.Slots();
    ApplyGun(gunName);
    ApplyWing(wingName);
    ApplyBody(bodyName);
    ApplyTail(tailName);
    ApplyColor(colorName);
    // The missiles come after the wing: ApplyWing drops all missile models, and ApplyMissle needs
    // the wing's mounts.
    for (size_t i = 0; i < slots.size(); ++i)
        if (!slots[i].empty()) ApplyMissle(static_cast<int>(i), slots[i]);
    missleSlots.clear();
    for (MissleSlot* s : GetComponentsInChildren<MissleSlot>()) missleSlots.emplace_back(s);
    // Subscribed last, so that the fits above do not call MissleChange in the middle of the build.
    if (!m_Subscribed) {
        player.OnChanged.Add(this, &ViewAircraft::MissleChange);
        m_Subscribed = engine::Ref<PlayerStorage>(&player);
    }
}

engine::GameObject& ViewAircraft::PartTemplate(const std::string& name) const {
    const std::string& path = hangar::Catalogue().Get(name).Name;
    engine::GameObject* t = Assets().Get(path);
    if (!t) throw std::invalid_argument("the part '" + name + "' has no template");
    return *t;
}

std::vector<engine::Ref<MissleSlot>> ViewAircraft::MountsOf(engine::GameObject* model) const {
    std::vector<engine::Ref<MissleSlot>> out;
    if (model)
        for (MissleSlot* s : model->GetComponentsInChildren<MissleSlot>()) out.emplace_back(s);
    return out;
}

void ViewAircraft::ReplaceModel(engine::Ref<engine::GameObject>& model, const std::string& name) {
    Remove(model.get());
    model.Reset();
    engine::GameObject& t = PartTemplate(name);
    model = engine::Ref<engine::GameObject>(engine::Engine::Current().scene().Instantiate(t, &main()));
}

void ViewAircraft::ApplyWing(const std::string& name) {
    Remove(wing.get());
    wing.Reset();
    // The missiles hang on the old wing's mounts, so their models and the mount list go with it.
    for (auto& [index, missle] : missles)
        if (Missle* m = missle.get()) Remove(&m->gameObject());
    missles.clear();
    missleSlots.clear();
    ReplaceModel(wing, name);
    // The mounts are listed before the wing is stored: if that write raises OnChanged,
    // MissleChange refits the missiles at once, and ApplyMissle checks their indexes against this
    // list.
    missleSlots = MountsOf(wing.get());
    PlayerStorage& player = hangar::Player();
    player.ApplyWings(name);
    ApplyColor(player.Data().Color());
    ApplyLayers();
}

void ViewAircraft::ApplyBody(const std::string& name) {
    ReplaceModel(body, name);
    PlayerStorage& player = hangar::Player();
    player.ApplyBody(name);
    // The scheme has coloured only the models that were there when it ran, so it is run again for
    // the new one. ApplyColor ends in ApplyLayers too, so one fit raises OnChange more than once.
    ApplyColor(player.Data().Color());
    ApplyLayers();
}

void ViewAircraft::ApplyTail(const std::string& name) {
    ReplaceModel(tail, name);
    PlayerStorage& player = hangar::Player();
    player.ApplyTail(name);
    ApplyColor(player.Data().Color());
    ApplyLayers();
}

void ViewAircraft::ApplyGun(const std::string& name) {
    gunSlot = engine::Ref<GunSlot>(GetComponentInChildren<GunSlot>());
    if (Gun* old = gun.get()) Remove(&old->gameObject());
    gun.Reset();
    GunSlot* mount = gunSlot.get();
    if (!mount) throw std::logic_error("ViewAircraft on '" + gameObject().name + "' has no active gun mount");
    Gun* t = PartTemplate(name).GetComponent<Gun>();
    if (!t) throw std::invalid_argument("the template of '" + name + "' has no Gun");
    Gun* created = Create(t, mount->transform());
    // Puts the gun exactly on the mount, whatever position its template has.
    created->transform().SetLocalPosition(engine::Vector3(0));
    gun = engine::Ref<Gun>(created);
    hangar::Player().ApplyGun(name);
    ApplyLayers();
}

void ViewAircraft::ApplyColor(const std::string& name) {
    // The scheme colours every part model below this preview before its first frame, then leaves.
    engine::Engine::Current().scene().Instantiate(PartTemplate(name), &transform());
    hangar::Player().ApplyColor(name);
    ApplyLayers();
}

void ViewAircraft::ApplyMissle(int index, const std::string& name) {
    auto it = missles.find(index);
    if (it != missles.end()) {
        if (Missle* old = it->second.get()) Remove(&old->gameObject());
        missles.erase(it);
    }
    // The old model is gone by now, and a return here or just below leaves the stored slot as it
    // was. With two mounts, indexes 0 and 1 pass and 2 stops here.
    if (!wing || name.empty() || index < 0 || index >= SlotCount()) return;
    // Read again from the wing, since Initialize lists the mounts of the whole preview; the second
    // check keeps the index inside the new list.
    missleSlots = MountsOf(wing.get());
    if (index >= SlotCount()) return;
    Missle* t = PartTemplate(name).GetComponent<Missle>();
    if (!t) throw std::invalid_argument("the template of '" + name + "' has no Missle");
    missles[index] = engine::Ref<Missle>(Create(t, missleSlots[static_cast<size_t>(index)]->transform()));
    hangar::Player().ApplyMissle(index, name);
    ApplyLayers();
}

void ViewAircraft::MissleChange(PlayerStorage::StorageData&) {
    // A copy: a fit may change the stored list while this runs.
    const std::vector<std::string> slots = hangar::Player().Data().Slots();
    // Empty names are passed on as well, so a slot that was emptied loses its model. Each fit
    // writes back the name it was given, and the storage ignoring an unchanged value is what keeps
    // this handler from calling itself without end.
    for (size_t i = 0; i < slots.size(); ++i) ApplyMissle(static_cast<int>(i), slots[i]);
}

Missle* ViewAircraft::MissleModel(int index) const {
    auto it = missles.find(index);
    return it == missles.end() ? nullptr : it->second.get();
}

void ViewAircraft::SetLayers(engine::Transform& target, int layer) {
    engine::GameObject& object = target.gameObject();
    // An inactive object ends the walk for its whole branch, so models that Remove has switched
    // off keep their layer.
    if (!object.activeInHierarchy()) return;
    object.layer = layer;
    for (size_t i = 0; i < target.childCount(); ++i) SetLayers(target.GetChild(i), layer);
}

void ViewAircraft::ApplyLayers() {
    const int layer = engine::layers::NameToLayer(LayerName);
    for (engine::GameObject* model : {body.get(), tail.get(), wing.get()})
        if (model) SetLayers(model->transform(), layer);
    if (Gun* g = gun.get()) SetLayers(g->transform(), layer);
    for (auto& [index, missle] : missles)
        if (Missle* m = missle.get()) SetLayers(m->transform(), layer);
    OnChange.Raise();
}

void ViewAircraft::OnDisable() {
    // Unsubscribes from the very storage that Initialize subscribed to, and skips the call if
    // there is none.
    if (PlayerStorage* player = m_Subscribed.get()) player->OnChanged.Remove(this, &ViewAircraft::MissleChange);
    m_Subscribed.Reset();
    CoreBehaviour::OnDisable();
}

void ViewAircraft::OnValidate() {
    if (!_internalSettings.main.IsSet())
        throw engine::AssetError("ViewAircraft on '" + gameObject().name + "': _internalSettings.main is not set");
}

} // namespace skyace
