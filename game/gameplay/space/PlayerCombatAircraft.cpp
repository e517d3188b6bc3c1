/*
 * Extends the combat aircraft with what only the player sees, feels and pays for. Most overrides
 * run the base behaviour first and then add camera, haptics, marker or stock changes based on its
 * result. The level is joined in Awake and its kill event in Initialize, and OnDestroy leaves
 * both. The camera rig and marker are optional: each use checks for them.
 */
#include "game/gameplay/space/PlayerCombatAircraft.h"

#include "engine/core/Log.h"
#include "game/gameplay/space/EnemyCombatAircraft.h"
#include "game/gameplay/space/Gun.h"
#include "game/gameplay/space/Level.h"
#include "game/gameplay/space/Slot.h"
#include "game/gameplay/space/SpaceSound.h"
#include "game/repositories/PlayerStorage.h"
#include "game/repositories/StorageRepository.h"
#include "game/repositories/ShopStorage.h"

namespace skyace {

void PlayerCombatAircraft::Awake() {
    m_CameraRig = Ref<engine::CameraRig>(Engine::Current().scene().FindObjectOfType<engine::CameraRig>());
    if (engine::CameraRig* rig = m_CameraRig.get()) rig->Follow(&transform());
    if (Level* level = GetComponentInParent<Level>(true)) level->AddSpaceObject(this);
}

void PlayerCombatAircraft::Initialize() {
    CombatAircraft::Initialize();
    // Room for a target line naming any aircraft of the battle.
    m_LogLine.reserve(128);
    if (auto* marker = markers::Create<IPlayerMarker>(*this, _settings.playerCombatAircraftUserInterface,
                                                      m_UserInterface)) {
        marker->Initialize(*this);
        marker->SetSearchTargetAngle(weaponSettings.searchTargetAngle);
    }
    if (Level* level = GetComponentInParent<Level>(true)) level->OnKill.Add(this, &PlayerCombatAircraft::KillHandler);
}

IPlayerMarker* PlayerCombatAircraft::userInterface() const {
    return engine::TypeCast<IPlayerMarker>(m_UserInterface.get());
}

void PlayerCombatAircraft::OnDisable() {
    CombatAircraft::OnDisable();
    markers::Dispose(m_UserInterface);
}

void PlayerCombatAircraft::OnDestroy() {
    // The level must drop both the object and the handler here, or it would keep pointing at a
    // destroyed aircraft.
    if (Level* level = GetComponentInParent<Level>(true)) {
        level->RemoveSpaceObject(this);
        level->OnKill.Remove(this, &PlayerCombatAircraft::KillHandler);
    }
}

void PlayerCombatAircraft::KillHandler(Aircraft*, Aircraft* value) {
    engine::CameraRig* rig = m_CameraRig.get();
    if (!rig || !value) return;
    float d = glm::distance(value->transform().position(), transform().position());
    // The strength runs from 1 at distance 0 down to 0.55 at the edge of the range: a kill 20 away
    // gives 0.55 + 0.45 * 0.5 = 0.775.
    if (d < KillShakeRange) rig->Shake(0.55f + 0.45f * (1 - d / KillShakeRange));
}

void PlayerCombatAircraft::MoveHandler() {
    // The base step comes first, so the rig sees the position just flown to.
    CombatAircraft::MoveHandler();
    // The camera follows in step with the physics, not a frame behind.
    if (engine::CameraRig* rig = m_CameraRig.get()) rig->ManualUpdate();
}

int PlayerCombatAircraft::MissleLaunch() {
    int i = CombatAircraft::MissleLaunch();
    // A negative index means nothing was launched, so nothing is paid and no pulse is given.
    // Otherwise the index names the slot whose part loses one from the shop count.
    if (i < 0) return i;
    if (auto* player = Storage().Get<PlayerStorage>()) player->ApplyMissle(i);
    if (auto* shop = Storage().Get<ShopStorage>()) shop->GetPart(missleSlots[static_cast<size_t>(i)]->Missle).CurrentCount -= 1;
    Engine::Current().haptics().Pulse(HapticType::Light);
    return i;
}

void PlayerCombatAircraft::ApplyImpact(const IWeaponInfo& w) {
    CombatAircraft::ApplyImpact(w);
    // The hit is rated against full armour, not what is left: 30 damage on 100 gives 0.3, a Light
    // pulse and a shake of 0.4 + 1.5 * 0.3 = 0.85. An aircraft with no armour at all counts as 1,
    // which also avoids dividing by zero.
    float r = TotalArmor() != 0 ? w.GetDamage() / TotalArmor() : 1.0f;
    HapticType pulse = r < 0.15f ? HapticType::Selection
                       : r < 0.35f ? HapticType::Light
                       : r < 0.75f ? HapticType::Medium
                                   : HapticType::Heavy;
    Engine::Current().haptics().Pulse(pulse);
    if (engine::CameraRig* rig = m_CameraRig.get()) rig->Shake(0.4f + 1.5f * r);
    OnDamage.Raise(Armor(), TotalArmor());
}

void PlayerCombatAircraft::ApplyTarget(Aircraft* t) {
    Log::Info(DescribeObject(m_LogLine, "Apply ", t));
    target = Ref<Aircraft>(t);
    if (gunSlot)
        if (auto* gun = engine::TypeCast<Gun>(gunSlot->GetWeapon())) gun->ApplyTarget(t);
    // The marker gets null when there is no target or the target carries no EnemyCombatAircraft.
    if (IPlayerMarker* marker = userInterface()) marker->ApplyTarget(t ? t->GetComponent<EnemyCombatAircraft>() : nullptr);
}

void PlayerCombatAircraft::CancelTarget() {
    // Logged before the reset, while the target can still be named.
    Log::Info(DescribeObject(m_LogLine, "Cancel ", target.get()));
    target.Reset();
    if (IPlayerMarker* marker = userInterface()) marker->CancelTarget();
}

void PlayerCombatAircraft::DestroyBehaviour(const IWeaponInfo& w) {
    // Played before the base destroys the aircraft, because the sound needs its transform.
    PlaySpaceSound(m_Death, transform());
    CombatAircraft::DestroyBehaviour(w);
}

void PlayerCombatAircraft::Reflect(Reflector& r) {
    CombatAircraft::Reflect(r);
    r.Field("m_Death", m_Death);
    r.Field("_settings", _settings);
}

} // namespace skyace
