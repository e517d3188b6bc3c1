#pragma once
#include <vector>

#include "engine/math/Curve.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Reflector;

enum class ParticleSpace { Local = 0, World = 1 };
enum class ParticleShape { Sphere = 0, Cone = 1 };
// What happens to the object once a stopped system has no particles left.
enum class ParticleStopAction { None = 0, Disable = 1, Destroy = 2 };

// `count` particles at once, `time` seconds into each cycle.
struct ParticleBurst {
    float time = 0;
    int count = 10;
    void Reflect(Reflector& r);
};

// A colour at a point of a particle's life (0 born, 1 gone).
struct ParticleColorKey {
    float time = 0;
    Color color{1, 1, 1, 1};
    void Reflect(Reflector& r);
};

struct Particle {
    Vector3 position; // world space, or the system's local space when simulated locally
    Vector3 velocity;
    float age = 0; // as read through Particles()
    float lifetime = 1;
    float size = 1;
    unsigned motionFrom = 0; // the first step of the system's pending motion this particle has still to make
};

// Sparks, smoke and trails: particles emitted over time, over distance travelled and in bursts,
// moving under gravity and drag and fading through a colour gradient. The simulation runs in the
// frame step with the engine's random numbers (a seeded run repeats) and keeps its particles in a
// buffer sized once, so steady emission allocates nothing. Renderers draw all systems in one batch.
class ParticleSystem : public Component {
    SKY_TYPE(ParticleSystem, Component)
    SKY_RECYCLABLE(ParticleSystem)
public:
    float duration = 1.0f; // one emission cycle, seconds
    bool looping = true;
    bool playOnAwake = true;
    float startDelay = 0;
    Vector2 startLifetime{1, 1}; // random between x and y, likewise below
    Vector2 startSpeed{2, 2};
    Vector2 startSize{0.5f, 0.5f};
    Color startColor{1, 1, 1, 1};
    std::vector<ParticleColorKey> colorOverLifetime; // multiplies startColor; empty: no change
    Curve sizeOverLifetime;                          // multiplies the start size; empty: no change
    float gravityModifier = 0;                       // 1: normal gravity
    float drag = 0;                                  // speed lost per second, as a fraction
    ParticleSpace simulationSpace = ParticleSpace::Local;
    ParticleShape shape = ParticleShape::Cone;
    float shapeRadius = 0;   // emission from inside this radius
    float shapeAngle = 25;   // cone half-angle around the local forward axis, degrees
    float rateOverTime = 10; // particles per second
    float rateOverDistance = 0; // particles per unit moved (world-space trails)
    std::vector<ParticleBurst> bursts;
    int maxParticles = 200;
    bool additive = false; // glows (fire, sparks) instead of covering (smoke)
    // Seconds of its motion a particle is drawn along, as a streak (sparks, debris); 0: round.
    float stretch = 0;
    ParticleStopAction stopAction = ParticleStopAction::None;

    void Play();
    // Stops emitting; the particles alive live on unless `clear`.
    void Stop(bool clear = false);
    void Clear();
    // Emits `count` particles now, whatever the emission settings.
    void Emit(int count);
    // Advances the system by `dt` seconds (the frame step calls this).
    void Simulate(float dt);

    bool isPlaying() const { return m_Playing; }
    bool isEmitting() const { return m_Playing && m_Delay <= 0; }
    // Still playing or still showing particles.
    bool IsAlive() const { return m_Playing || !m_Particles.empty(); }
    int particleCount() const { return static_cast<int>(m_Particles.size()); }
    // The particles where they are now.
    const std::vector<Particle>& Particles() const {
        CatchUp();
        WriteAges();
        return m_Particles;
    }
    float time() const { return m_Time; }

    // What a particle looks like now: world position, size and colour.
    Vector3 WorldPosition(const Particle& p) const;
    float SizeOf(const Particle& p) const;
    Color ColorOf(const Particle& p) const;
    // World-space velocity of a particle.
    Vector3 WorldVelocity(const Particle& p) const;

    void Awake() override;
    void WarmUp() override { Reserve(); }
    void OnEnable() override;
    void Update() override;
    void Reflect(Reflector& r) override;

private:
    void Reserve();
    // New particles at the emitter; with `pathFrom`, spread along the way from there to the emitter.
    void Spawn(int count, const Vector3* pathFrom = nullptr);
    // Ages and moves the particles there are (at least one).
    void StepParticles(float dt);
    // Gravity in the system's local space, as it is turned now.
    Vector3 LocalGravity(Vector3 gravity) const;
    // Makes every particle's pending motion, so positions and velocities are current.
    void CatchUp() const;
    // Gives each particle its cohort's age.
    void WriteAges() const;
    // Drops the particles whose life is over, keeping the others in order.
    void RemoveExpired();
    void EmitOverCycle(float from, float to);
    void Finish();

    // Particles age every step, but their motion waits until something looks at them: a run that
    // draws nothing never moves the short-lived ones at all. Each step's gravity and drag are kept
    // here, in order, and made by each particle when asked (or when the list is full), the same
    // sums in the same order as if it had moved every step.
    struct MotionStep {
        Vector3 pull; // gravity times the step
        float keep;   // the share of speed drag leaves
        float dt;
    };
    mutable std::vector<Particle> m_Particles;
    mutable std::vector<MotionStep> m_Motion;
    // Particles born between the same two steps have made the same steps since, so they share one
    // age, summed once per step for all of them: the particles in order, cohort after cohort. Few
    // systems emit a cohort a frame; most burst out one for their whole life.
    struct Cohort {
        size_t count;
        float age;
        float firstExpiry; // the shortest lifetime among its particles
    };
    std::vector<Cohort> m_Cohorts;
    bool m_Playing = false;
    bool m_Finishing = false; // played, and the stop action has not run yet
    float m_Time = 0;  // within the current cycle
    float m_Delay = 0; // start delay still to wait
    float m_RateCarry = 0;
    float m_DistanceCarry = 0;
    Vector3 m_LastPosition{0};
    bool m_HasLastPosition = false;
};

} // namespace engine
