/*
 * Flies a missile from its mount to its explosion. Initialize finds the owner while the missile
 * still hangs under it; Launch moves it out of the mount and hooks MoveHandler to the fixed step,
 * which moves it, turns it and, once armed, looks for objects nearby. A hit or the end of its
 * lifetime leads to Dispose, which leaves the effects behind. The owner's speed is kept as a copy,
 * so the flight goes on when the owner is gone.
 */
#include "game/gameplay/space/Missle.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/gameplay/space/CombatAircraft.h"
#include "game/gameplay/space/Level.h"
#include "game/gameplay/space/SpaceSound.h"

namespace skyace {
namespace {
template <class T> T* NearestUp(GameObject& go) { return go.GetComponentInParent<T>(true); }
} // namespace

std::vector<engine::Collider*> Missle::targets;

void Missle::Initialize() {
    Weapon::Initialize();
    // Found here because Launch changes the parent, after which the chain need not lead to the
    // aircraft.
    m_Owner = Ref<CombatAircraft>(GetComponentInParent<CombatAircraft>(true));
    if (CombatAircraft* o = m_Owner.get()) m_OwnerSpeed = o->Speed();
    // Room for a crowded radius, made before any missile flies.
    if (targets.capacity() < 64) targets.reserve(64);
}

float Missle::GetSpeed() const {
    const CombatAircraft* o = m_Owner.get();
    return weaponSettings.speed + (o ? o->Speed() : m_OwnerSpeed);
}

void Missle::Launch(Vector3 direction) {
    // A second launch would add MoveHandler twice and move the missile twice per step.
    if (m_IsMoved) return;
    m_Damageables.clear();
    if (GameObject* tail = missleSettings.tailEffect.get()) tail->SetActive(true);
    m_IsMoved = true;
    m_Direction = direction;
    // The missile now belongs to the level (outside a level, to the scene); its mount is empty from
    // here on.
    Level* level = GetComponentInParent<Level>(true);
    transform().SetParent(level ? &level->transform() : nullptr, true);
    float s = missleSettings.impactRadius;
    if (GameObject* fx = missleSettings.explosionEffect.get()) fx->transform().SetLocalScale({s, s, s});
    onFixedUpdate().Add(this, &Missle::MoveHandler);
    PlaySpaceSound(missleSettings.LaunchSound, transform());
}

void Missle::ApplyTarget(ISpaceObject* t) { focusedTarget = Ref<ISpaceObject>(t); }

void Missle::MoveHandler() {
    if (!HasGameObject()) {
        onFixedUpdate().Remove(this, &Missle::MoveHandler);
        return;
    }
    const float dt = engine::Time().fixedDeltaTime;
    if (CombatAircraft* o = m_Owner.get()) m_OwnerSpeed = o->Speed();
    Transform& t = transform();
    const MissleSettings& s = missleSettings;

    float ability = 1;
    if (AutoTracking()) {
        ISpaceObject* focus = focusedTarget.get();
        // Once the target is lost or disposed, the last direction stays and the missile keeps
        // turning towards that.
        if (focus && !focus->IsDisposed())
            m_Direction = math::Normalized(focus->transform().position() - t.position());
        ability = s.focusTime > 0 ? math::Clamp(time, 0.0f, s.focusTime) / s.focusTime : 1.0f;
    }
    t.SetPosition(t.position() + t.forward() * GetSpeed() * dt);
    // With a focusTime of 1, a turnSpeed of 0.5 and a dt of 0.02, half a second into the flight
    // gives 0.5 * 0.04 = 0.02 radians this step. A turn speed of zero or less means no turning.
    float turn = TurnSpeed() > 0 ? ability * (dt / TurnSpeed()) : 0.0f;
    t.SetForward(math::RotateTowards(t.forward(), m_Direction, turn));

    if (time >= s.focusTime) {
        // Armed: anything of the battle within the radius sets it off. Its own colliders never count.
        Engine::Current().physics().OverlapSphere(t.position(), s.targetRadius, engine::PhysicsWorld::AllLayers,
                                                  targets, &t);
        bool flag = false;
        for (engine::Collider* c : targets) {
            GameObject& go = c->gameObject();
            target = NearestUp<ISpaceObject>(go);
            if (!target) continue;
            // Measured to the collider's transform, so one that only reaches into the sphere with
            // its edge does not count.
            nearDistance = glm::distance(t.position(), c->transform().position());
            if (nearDistance <= s.targetRadius) {
                // Several colliders can lead up to the same damageable; it is listed once and so
                // takes one impact.
                if (IDamageable* d = NearestUp<IDamageable>(go))
                    if (std::find(m_Damageables.begin(), m_Damageables.end(), d) == m_Damageables.end())
                        m_Damageables.push_back(d);
                flag = true;
            }
        }
        target = nullptr;
        if (flag)
            for (IDamageable* d : m_Damageables) d->ApplyImpact(*this);
        // Tested only once armed, so a destroyDelay shorter than focusTime ends the flight at
        // focusTime.
        if (flag || time >= s.destroyDelay) {
            Dispose();
            Log::Info("Destroy");
        }
    }
    time += dt;
}

void Missle::Dispose() {
    if (IsDisposed()) return;
    Level* level = GetComponentInParent<Level>(true);
    Transform* levelTransform = level ? &level->transform() : nullptr;
    GameObject* explosion = missleSettings.explosionEffect.get();
    GameObject* tail = missleSettings.tailEffect.get();
    // The effects leave the missile before Weapon::Dispose, so that they can outlast it.
    if (explosion) explosion->transform().SetParent(levelTransform, true);
    if (tail) tail->transform().SetParent(levelTransform, true);
    if (explosion) explosion->SetActive(true);
    PlaySpaceSound(missleSettings.ExplosiondSound, transform());
    if (tail) engine::Destroy(tail, 0.5f);
    Weapon::Dispose();
}

} // namespace skyace
