#pragma once
#include "game/core/CoreBehaviour.h"

namespace skyace {

class DynamicJoystick;
class EnemyCombatAircraft;
class Level;
class PlayerCombatAircraft;
class PlayerControl;

// A bot in the pilot's seat of the current level's player aircraft. It uses the controls a player
// has: it pushes the on-screen stick (or, with no stick on screen, hands the same report to the
// player control), holds the gun's trigger while its aircraft has a target in range, and launches
// a missile now and then at a locked target. It chases the nearest enemy, leading it by the bullets'
// flight time, and now and then breaks off a chase that goes nowhere, though never with an enemy on
// its tail.
//
// With `circleOnly` it is a pilot who never fights back: it flies to the nearest enemy and circles
// it at `circleRadius` without touching either trigger, which shows how long the enemies take to
// bring down an aircraft that stays among them.
class Autopilot : public CoreBehaviour {
    SKY_TYPE(Autopilot, CoreBehaviour)
public:
    float gunRange = 55;          // hold the trigger with a target this close
    float missleMinRange = 18;    // launch at a target between these distances
    float missleMaxRange = 75;
    float missleInterval = 3.5f;  // seconds between launches
    float leadSpeed = 70;         // assumed bullet speed for leading the target
    float chaseLimit = 5;         // seconds of chasing without a lock before it breaks off
    float extendTime = 2.5f;      // seconds it then flies away to come back at a better angle
    float tooClose = 10;          // an enemy this close makes it break off too
    float chaserRange = 35;       // an enemy this close behind, its nose at most chaserAngle degrees
    float chaserAngle = 15;       // off the bot, is on its tail
    bool circleOnly = false;      // circle the nearest enemy and never fire
    float circleRadius = 18;      // how far from that enemy it circles

    void Initialize() override;
    void Reflect(Reflector& r) override;

    // Steering the bot last commanded, in the ground plane (stick x, stick y).
    Vector2 LastStick() const { return m_Stick; }

private:
    void Fly();
    void Fight(PlayerControl* control, PlayerCombatAircraft* player, Level& level);
    void Circle(PlayerControl* control, PlayerCombatAircraft& player, Level& level);
    EnemyCombatAircraft* NearestEnemy(Level& level, Vector3 from) const;
    // An enemy on the bot's tail with its nose on it, if any.
    EnemyCombatAircraft* Chaser(Level& level, PlayerCombatAircraft& player) const;
    void Steer(PlayerControl* control, Vector2 stick);

    Ref<PlayerCombatAircraft> m_Flying; // the aircraft the trigger state below belongs to
    bool m_Firing = false;
    float m_SinceMissle = 0;
    float m_Unlocked = 0;  // seconds without a target
    float m_Extending = 0; // seconds of breaking off left
    Vector2 m_Stick{0};
};

} // namespace skyace
