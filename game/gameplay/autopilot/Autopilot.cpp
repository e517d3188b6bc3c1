#include "game/gameplay/autopilot/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/gameplay/space/EnemyCombatAircraft.h"
#include "game/gameplay/space/Joystick.h"
#include "game/gameplay/space/Level.h"
#include "game/gameplay/space/PlayerCombatAircraft.h"
#include "game/gameplay/space/PlayerControl.h"

namespace skyace {

void Autopilot::Initialize() {
    CoreBehaviour::Initialize();
    onUpdate().Add(this, &Autopilot::Fly);
}

EnemyCombatAircraft* Autopilot::NearestEnemy(Level& level, Vector3 from) const {
    EnemyCombatAircraft* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (const auto& ref : level.EnemyList()) {
        EnemyCombatAircraft* e = ref.get();
        if (!e || e->IsDisposed()) continue;
        float d = glm::distance(e->transform().position(), from);
        if (d < bestDistance) {
            bestDistance = d;
            best = e;
        }
    }
    return best;
}

EnemyCombatAircraft* Autopilot::Chaser(Level& level, PlayerCombatAircraft& player) const {
    const Vector3 position = player.transform().position();
    const Vector3 heading = player.transform().forward();
    const float aimed = std::cos(glm::radians(chaserAngle));
    for (const auto& ref : level.EnemyList()) {
        EnemyCombatAircraft* e = ref.get();
        if (!e || e->IsDisposed()) continue;
        Vector3 toUs = position - e->transform().position();
        float d = glm::length(toUs);
        if (d < 1e-3f || d > chaserRange) continue;
        toUs /= d;
        bool behind = glm::dot(heading, toUs) > 0; // flying away from it
        if (behind && glm::dot(e->transform().forward(), toUs) >= aimed) return e;
    }
    return nullptr;
}

void Autopilot::Steer(PlayerControl* control, Vector2 stick) {
    m_Stick = stick;
    if (DynamicJoystick* j = control->joystick()) j->Deflect(stick);
    else control->MoveControlHandler(stick);
}

void Autopilot::Fly() {
    Level* level = Entities().Get<Level>();
    PlayerCombatAircraft* player = level ? level->Player() : nullptr;
    PlayerControl* control = player ? player->GetComponentInParent<PlayerControl>() : nullptr;
    if (!player || player->IsDisposed() || !control) {
        m_Flying.Reset();
        return;
    }
    if (!(m_Flying == player)) {
        // A new level: the trigger starts released.
        m_Flying = Ref<PlayerCombatAircraft>(player);
        m_Firing = false;
        m_SinceMissle = 0;
        m_Unlocked = 0;
        m_Extending = 0;
    }
    if (circleOnly) Circle(control, *player, *level);
    else Fight(control, player, *level);
}

void Autopilot::Fight(PlayerControl* control, PlayerCombatAircraft* player, Level& level) {
    const float dt = Time().deltaTime;
    m_SinceMissle += dt;
    const Vector3 position = player->transform().position();
    Vector3 goal;
    // Enemies may wander far off the field; the bot follows them wherever they go.
    EnemyCombatAircraft* enemy = NearestEnemy(level, position);
    // Two aircraft turning alike can circle each other for ever: after a long close chase with no
    // lock the bot flies away for a moment and turns back in. A far enemy is only being caught up
    // with; breaking off then would let it get away.
    const bool close = enemy && glm::distance(enemy->transform().position(), position) <= gunRange;
    m_Unlocked = player->Target() || !close ? 0.0f : m_Unlocked + dt;
    if (m_Unlocked > chaseLimit) {
        m_Unlocked = 0;
        m_Extending = extendTime;
    }
    m_Extending = std::max(0.0f, m_Extending - dt);
    // Flying away from an enemy on its tail only holds the bot in its sights: it turns in instead.
    if (Chaser(level, *player)) m_Extending = 0;
    // Sitting on an enemy's tail at its own speed, the bullets leave ahead of it: open the range. An
    // enemy that close behind is another matter: running straight ahead of its guns is the worst
    // answer, so the bot keeps turning in on it.
    if (enemy && m_Extending <= 0 && glm::distance(enemy->transform().position(), position) < tooClose &&
        glm::dot(player->transform().forward(), enemy->transform().position() - position) > 0)
        m_Extending = extendTime;
    if (!enemy) {
        goal = Vector3(0) - position; // back toward the middle of the field
    } else if (m_Extending > 0) {
        goal = position - enemy->transform().position();
    } else {
        Vector3 at = enemy->transform().position();
        float flight = glm::distance(at, position) / leadSpeed;
        goal = at + enemy->transform().forward() * enemy->Speed() * flight - position;
    }
    Vector2 stick(goal.x, goal.z);
    float length = glm::length(stick);
    Steer(control, length > 1e-5f ? stick / length : Vector2(0));

    Aircraft* target = player->Target();
    float distance = target ? glm::distance(target->transform().position(), position) : 0.0f;
    bool fire = target && distance <= gunRange;
    if (fire != m_Firing) {
        m_Firing = fire;
        if (fire) player->GunLaunch();
        else player->StopGunLaunch();
    }
    if (target && distance >= missleMinRange && distance <= missleMaxRange && m_SinceMissle >= missleInterval) {
        if (player->MissleLaunch() >= 0) m_SinceMissle = 0;
    }
}

void Autopilot::Circle(PlayerControl* control, PlayerCombatAircraft& player, Level& level) {
    const Vector3 position = player.transform().position();
    EnemyCombatAircraft* enemy = NearestEnemy(level, position);
    if (!enemy) {
        Steer(control, Vector2(0));
        return;
    }
    Vector3 to = enemy->transform().position() - position;
    Vector2 toward(to.x, to.z);
    const float distance = glm::length(toward);
    if (distance < 1e-5f) {
        Steer(control, Vector2(0));
        return;
    }
    toward /= distance;
    // Round the enemy clockwise, seen from above, pulled in or pushed out toward the circle.
    Vector2 around(toward.y, -toward.x);
    float pull = math::Clamp((distance - circleRadius) / circleRadius, -1.0f, 1.0f);
    Vector2 stick = around + toward * (2.0f * pull);
    Steer(control, math::Normalized(stick));
}

void Autopilot::Reflect(Reflector& r) {
    CoreBehaviour::Reflect(r);
    r.Field("gunRange", gunRange);
    r.Field("missleMinRange", missleMinRange);
    r.Field("missleMaxRange", missleMaxRange);
    r.Field("missleInterval", missleInterval);
    r.Field("leadSpeed", leadSpeed);
    r.Field("chaseLimit", chaseLimit);
    r.Field("extendTime", extendTime);
    r.Field("tooClose", tooClose);
    r.Field("chaserRange", chaserRange);
    r.Field("chaserAngle", chaserAngle);
    r.Field("circleOnly", circleOnly);
    r.Field("circleRadius", circleRadius);
}

} // namespace skyace
