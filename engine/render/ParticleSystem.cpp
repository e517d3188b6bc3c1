/*
 * Emits particles over time, over distance and in bursts, and ages, moves and removes them while
 * doing as little work per particle as it can. Particles lie in birth order, and cohorts split
 * that array into consecutive runs sharing one age, so a step adds to a few ages and logs one
 * motion record. CatchUp later replays the log into positions and velocities, and WriteAges copies
 * the cohort ages out; both must run before particle fields are read as current. Simulate steps
 * the living first, then spawns, then handles the end of a play.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Engine.h"
#include "engine/assets/Reflect.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {
constexpr int MaxParticlesLimit = 20000;
constexpr float Gravity = 9.81f;
// Steps of motion kept before particles catch up on their own: longer than the longest life, so a
// run that draws nothing hardly ever moves a particle.
constexpr size_t MotionStepsKept = 128;

// Equal ends draw no random number, so a fixed setting leaves the random sequence where it was.
float RandomBetween(Vector2 range) { return range.x == range.y ? range.x : Rng().Range(range.x, range.y); }
} // namespace

void ParticleBurst::Reflect(Reflector& r) {
    r.Field("time", time);
    r.Field("count", count);
}

void ParticleColorKey::Reflect(Reflector& r) {
    r.Field("time", time);
    r.Field("color", color);
}

void ParticleSystem::Reserve() {
    // The clamped value is written back to the setting. Play and Emit come here too, so a limit
    // raised after Awake still gets its room.
    maxParticles = std::clamp(maxParticles, 0, MaxParticlesLimit);
    if (m_Particles.capacity() < static_cast<size_t>(maxParticles)) m_Particles.reserve(maxParticles);
    // No cohort is kept empty, so there can be at most as many cohorts as particles.
    if (m_Cohorts.capacity() < static_cast<size_t>(maxParticles)) m_Cohorts.reserve(maxParticles);
    if (maxParticles > 0 && m_Motion.capacity() < MotionStepsKept) m_Motion.reserve(MotionStepsKept);
}

void ParticleSystem::Awake() { Reserve(); }

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleSystem::Update() { Simulate(Time().deltaTime); }

void ParticleSystem::Play() {
    if (m_Playing) return;
    Wake(Repeating::Update);
    Reserve();
    m_Playing = true;
    // Arms the stop action, which Simulate carries out once this play has ended and its last
    // particle is gone. Emit alone does not arm it.
    m_Finishing = true;
    m_Time = 0;
    m_Delay = std::max(0.0f, startDelay);
    m_RateCarry = 0;
    m_DistanceCarry = 0;
    // Forgetting the old position keeps a restart elsewhere from laying a trail across the gap.
    m_HasLastPosition = false;
}

// Without `clear` the living particles run out their lives; either way the stop action waits for a
// later Simulate.
void ParticleSystem::Stop(bool clear) {
    m_Playing = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() {
    m_Particles.clear();
    m_Cohorts.clear();
    m_Motion.clear();
}

void ParticleSystem::Emit(int count) {
    Reserve();
    Spawn(count);
    // Simulate may have put the update to sleep while the system was empty.
    if (!m_Particles.empty()) Wake(Repeating::Update);
}

// Adds up to `count` particles at the end of the array; those beyond maxParticles are dropped, not
// postponed. In world space the object's pose is baked in at birth, while in local space particles
// start around zero. With `pathFrom` they spread along the way travelled: four land at 1/4, 1/2,
// 3/4 and the whole of it.
void ParticleSystem::Spawn(int count, const Vector3* pathFrom) {
    if (count <= 0) return;
    Random& rng = Rng();
    const bool world = simulationSpace == ParticleSpace::World && HasGameObject();
    Quaternion rot = world ? transform().rotation() : math::Identity();
    Vector3 origin = world ? transform().position() : Vector3(0);
    float cosAngle = std::cos(math::Clamp(shapeAngle, 0.0f, 180.0f) * math::Deg2Rad);
    for (int i = 0; i < count && static_cast<int>(m_Particles.size()) < maxParticles; ++i) {
        Vector3 dir, pos;
        if (shape == ParticleShape::Sphere) {
            dir = math::Normalized(rng.InsideUnitSphere());
            if (dir == Vector3(0)) dir = math::Forward();
            pos = rng.InsideUnitSphere() * shapeRadius;
        } else {
            // Uniform over the cone's cap around +z.
            float c = math::Lerp(1.0f, cosAngle, rng.Value());
            // Equal steps in the cosine cover equal areas of a sphere, so drawing c evenly gives
            // no crowding at the axis. At 60 degrees c runs from 0.5 to 1. The max guards the root
            // against rounding below zero.
            float s = std::sqrt(std::max(0.0f, 1 - c * c));
            float phi = rng.Range(0.0f, 2 * math::Pi);
            dir = {s * std::cos(phi), s * std::sin(phi), c};
            Vector2 disc = rng.InsideUnitCircle() * shapeRadius;
            pos = {disc.x, disc.y, 0};
        }
        Particle p;
        float speed = RandomBetween(startSpeed);
        // Never zero, because size and colour divide age by it.
        p.lifetime = std::max(1e-3f, RandomBetween(startLifetime));
        p.size = RandomBetween(startSize);
        // A fast emitter leaves an unbroken trail rather than beads a frame's travel apart.
        Vector3 at = world && pathFrom ? glm::mix(*pathFrom, origin, static_cast<float>(i + 1) / count) : origin;
        p.position = at + rot * pos;
        p.velocity = rot * dir * speed;
        p.motionFrom = static_cast<unsigned>(m_Motion.size()); // the steps already kept are not its own
        m_Particles.push_back(p);
        // Those born since the last step join its cohort: no step has aged it yet.
        if (m_Cohorts.empty() || m_Cohorts.back().age != 0.0f)
            m_Cohorts.push_back({0, 0.0f, std::numeric_limits<float>::infinity()});
        Cohort& cohort = m_Cohorts.back();
        ++cohort.count;
        cohort.firstExpiry = std::min(cohort.firstExpiry, p.lifetime);
    }
}

// Ages every cohort and drops the dead before logging the step, so no motion is spent on them.
// Gravity and drag are fixed into the record now, and later changes to the settings or the
// object's rotation leave logged steps as they were.
void ParticleSystem::StepParticles(float dt) {
    bool expired = false;
    for (Cohort& c : m_Cohorts) {
        c.age += dt;
        // firstExpiry is the shortest life in the cohort, so particles need no scan until one is
        // really due.
        expired = expired || c.age >= c.firstExpiry;
    }
    if (expired) RemoveExpired();
    if (m_Particles.empty()) {
        m_Motion.clear();
        return;
    }
    Vector3 gravity(0, -Gravity * gravityModifier, 0);
    if (simulationSpace == ParticleSpace::Local && HasGameObject()) gravity = LocalGravity(gravity);
    // Drag 2 over a step of 0.1 s keeps 0.8 of the velocity; a drag too strong for the step stops
    // the particle instead of reversing it.
    m_Motion.push_back({gravity * dt, std::max(0.0f, 1.0f - drag * dt), dt});
    if (m_Motion.size() >= MotionStepsKept) CatchUp();
}

Vector3 ParticleSystem::LocalGravity(Vector3 gravity) const { return glm::inverse(transform().rotation()) * gravity; }

// Compacts particles and cohorts in place in one pass: `in` reads, `out` writes and never
// overtakes it. Lifetimes 1, 2 and 3 at age 2 leave one particle, and firstExpiry becomes 3. The
// motion log is untouched, so each survivor's motionFrom still holds.
void ParticleSystem::RemoveExpired() {
    size_t in = 0, out = 0, cohortsKept = 0;
    for (size_t k = 0; k < m_Cohorts.size(); ++k) {
        Cohort c = m_Cohorts[k];
        const size_t end = in + c.count;
        if (c.age >= c.firstExpiry) {
            c.count = 0;
            c.firstExpiry = std::numeric_limits<float>::infinity();
            for (; in < end; ++in) {
                const Particle& p = m_Particles[in];
                if (c.age >= p.lifetime) continue;
                if (out != in) m_Particles[out] = p; // in order, so the drawing order stays steady
                ++out;
                ++c.count;
                c.firstExpiry = std::min(c.firstExpiry, p.lifetime);
            }
        } else {
            // Nobody here is due, so the whole run moves down unexamined.
            if (out != in) std::copy(m_Particles.begin() + static_cast<std::ptrdiff_t>(in),
                                     m_Particles.begin() + static_cast<std::ptrdiff_t>(end),
                                     m_Particles.begin() + static_cast<std::ptrdiff_t>(out));
            out += c.count;
            in = end;
        }
        if (c.count > 0) m_Cohorts[cohortsKept++] = c;
    }
    m_Particles.resize(out);
    m_Cohorts.resize(cohortsKept);
}

void ParticleSystem::WriteAges() const {
    size_t i = 0;
    for (const Cohort& c : m_Cohorts)
        for (size_t end = i + c.count; i < end; ++i) m_Particles[i].age = c.age;
}

// Replays the logged steps for each particle from its own motionFrom on. Velocity changes first
// and the new velocity moves the position. Clearing the log and zeroing motionFrom belong
// together, or later steps would be skipped.
void ParticleSystem::CatchUp() const {
    if (m_Motion.empty()) return;
    const size_t steps = m_Motion.size();
    for (Particle& p : m_Particles) {
        for (size_t k = p.motionFrom; k < steps; ++k) {
            const MotionStep& m = m_Motion[k];
            p.velocity = (p.velocity + m.pull) * m.keep;
            p.position += p.velocity * m.dt;
        }
        p.motionFrom = 0;
    }
    m_Motion.clear();
}

void ParticleSystem::EmitOverCycle(float from, float to) {
    // The fraction carries over: at 10 per second, steps of 0.016 s add 0.16 each, so the seventh
    // reaches 1.12, spawns one and keeps 0.12.
    m_RateCarry += std::max(0.0f, rateOverTime) * (to - from);
    int n = static_cast<int>(m_RateCarry);
    m_RateCarry -= static_cast<float>(n);
    Spawn(n);
    // The span includes its start but not its end, so a burst on the border of two steps fires
    // once.
    for (const ParticleBurst& b : bursts)
        if (b.time >= from && b.time < to) Spawn(b.count);
}

void ParticleSystem::Simulate(float dt) {
    if (dt < 0) dt = 0;
    // Runs before any spawning, so newborns are first aged and moved by the next step.
    if (!m_Particles.empty()) StepParticles(dt);
    else m_Motion.clear(); // no one is left to make it
    if (m_Playing) {
        float run = dt;
        if (m_Delay > 0) {
            float d = std::min(run, m_Delay);
            m_Delay -= d;
            run -= d;
        }
        // The floor keeps the loop below advancing when duration is zero.
        const float cycle = std::max(duration, 1e-3f);
        while (run > 0 && m_Playing) {
            // A step that crosses the cycle's end is split there. With a duration of 1, time 0.9
            // and 0.3 to run, it emits over 0.1, then over 0.2 of a new cycle if looping.
            float step = std::min(run, cycle - m_Time);
            EmitOverCycle(m_Time, m_Time + step);
            m_Time += step;
            run -= step;
            if (m_Time >= cycle - 1e-6f) {
                m_Time = 0;
                if (!looping) m_Playing = false;
            }
        }
        if (rateOverDistance > 0 && HasGameObject() && m_Delay <= 0) {
            Vector3 now = transform().position();
            if (m_HasLastPosition) {
                m_DistanceCarry += glm::length(now - m_LastPosition) * rateOverDistance;
                int n = static_cast<int>(m_DistanceCarry);
                m_DistanceCarry -= static_cast<float>(n);
                Spawn(n, &m_LastPosition);
            }
            // Only after Spawn, which reads the old position through the pointer.
            m_LastPosition = now;
            m_HasLastPosition = true;
        }
    }
    // Comes before the sleep check, as Finish clears the flag that keeps the update awake.
    if (m_Finishing && !m_Playing && m_Particles.empty()) Finish();
    // Done and empty, a step changes nothing until it plays or is given particles again.
    if (!m_Playing && !m_Finishing && m_Particles.empty()) Quiet(Repeating::Update);
}

void ParticleSystem::Finish() {
    // Cleared first, so the action happens once per play.
    m_Finishing = false;
    if (!HasGameObject()) return;
    if (stopAction == ParticleStopAction::Disable) gameObject().SetActive(false);
    else if (stopAction == ParticleStopAction::Destroy) engine::Destroy(&gameObject());
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
    if (simulationSpace == ParticleSpace::World || !HasGameObject()) return p.position;
    return transform().TransformPoint(p.position);
}

Vector3 ParticleSystem::WorldVelocity(const Particle& p) const {
    if (simulationSpace == ParticleSpace::World || !HasGameObject()) return p.velocity;
    // A w of 0 leaves the object's translation out, as a velocity has no place.
    return Vector3(transform().localToWorldMatrix() * Vector4(p.velocity, 0));
}

// Relies on the age last stored by WriteAges, as does ColorOf.
float ParticleSystem::SizeOf(const Particle& p) const {
    if (sizeOverLifetime.Keys().empty()) return p.size;
    return p.size * sizeOverLifetime.Evaluate(p.age / p.lifetime);
}

// Multiplies the start colour by the gradient at this fraction of life. Keys must be in ascending
// time; before the first and after the last, the end colour holds. Between keys at 0.2 and 0.6, a
// fraction of 0.3 gives u = 0.25.
Color ParticleSystem::ColorOf(const Particle& p) const {
    Color c = startColor;
    const auto& keys = colorOverLifetime;
    if (keys.empty()) return c;
    float t = p.age / p.lifetime;
    Color g = keys.front().color;
    if (t >= keys.back().time) g = keys.back().color;
    else
        for (size_t i = 0; i + 1 < keys.size(); ++i) {
            const auto& a = keys[i];
            const auto& b = keys[i + 1];
            if (t < a.time) break;
            if (t <= b.time) {
                float u = b.time > a.time ? (t - a.time) / (b.time - a.time) : 1.0f;
                g = {a.color.r + (b.color.r - a.color.r) * u, a.color.g + (b.color.g - a.color.g) * u,
                     a.color.b + (b.color.b - a.color.b) * u, a.color.a + (b.color.a - a.color.a) * u};
                break;
            }
        }
    return {c.r * g.r, c.g * g.g, c.b * g.b, c.a * g.a};
}

void ParticleSystem::Reflect(Reflector& r) {
    if (r.RefsOnly()) return; // no handles inside
    r.Field("duration", duration);
    r.Field("looping", looping);
    r.Field("playOnAwake", playOnAwake);
    r.Field("startDelay", startDelay);
    r.Field("startLifetime", startLifetime);
    r.Field("startSpeed", startSpeed);
    r.Field("startSize", startSize);
    r.Field("startColor", startColor);
    r.Field("colorOverLifetime", colorOverLifetime);
    r.Field("sizeOverLifetime", sizeOverLifetime);
    r.Field("gravityModifier", gravityModifier);
    r.Field("drag", drag);
    r.Field("simulationSpace", simulationSpace);
    r.Field("shape", shape);
    r.Field("shapeRadius", shapeRadius);
    r.Field("shapeAngle", shapeAngle);
    r.Field("rateOverTime", rateOverTime);
    r.Field("rateOverDistance", rateOverDistance);
    r.Field("bursts", bursts);
    r.Field("maxParticles", maxParticles);
    r.Field("additive", additive);
    r.Field("stretch", stretch);
    r.Field("stopAction", stopAction);
}

} // namespace engine
