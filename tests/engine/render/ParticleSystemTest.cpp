/*
 * Checks emission, ageing, motion and shutdown of a particle system by running it inside an engine
 * and reading its particles back. Tests build a system from JSON through Make, advance it with
 * Frames, where a step without an explicit length lasts 0.02 s, and then look at counts,
 * Particles() or the helpers that turn a particle into a world position, colour or size. Expected
 * numbers are worked out from that step: 25 frames stand for half a second.
 */
#include <gtest/gtest.h>

#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "support/EngineFixture.h"

using namespace engine;

class ParticleSystemTest : public testing_support::EngineTest {
protected:
    // A system that lives long and emits only what a test asks for.
    ParticleSystem* Make(const nlohmann::json& fields = nlohmann::json::object()) {
        // With a rate of 0 and lives of 100 s, nothing is emitted unasked and nothing expires
        // during a test, so counts stay exact unless a test overrides these values.
        nlohmann::json c = {{"type", "ParticleSystem"}, {"rateOverTime", 0}, {"startLifetime", {100, 100}},
                            {"duration", 1}, {"maxParticles", 1000}};
        // update replaces whole top-level values: a test's startLifetime pair takes the place of
        // {100, 100}, and keys it leaves out keep the defaults.
        c.update(fields);
        auto objects = LoadObjects({{"name", "Fx"}, {"components", {c}}});
        // The pointer is borrowed from the loaded object and must not be used once that object is
        // destroyed, as the stop action test does.
        return objects[0]->GetComponent<ParticleSystem>();
    }
};

TEST_F(ParticleSystemTest, EmitsAtItsRateAndInBurstsEachCycle) {
    // Burst times count within a cycle, which the default duration makes one second long. The
    // tolerance of 1 covers the fraction the rate still owes: 49 frames are 0.98 s, and 25 * 0.98
    // = 24.5.
    ParticleSystem* ps = Make({{"rateOverTime", 25}, {"bursts", {{{"time", 0}, {"count", 30}}, {{"time", 0.5}, {"count", 5}}}}});
    ASSERT_TRUE(ps->isPlaying()) << "plays on awake";
    Frames(24); // 0.48 s: the first burst and about 12 from the rate
    EXPECT_NEAR(ps->particleCount(), 30 + 12, 1);
    Frames(2); // past 0.5 s: the second burst
    EXPECT_NEAR(ps->particleCount(), 30 + 13 + 5, 1);
    Frames(23); // 0.98 s: still the first cycle
    EXPECT_NEAR(ps->particleCount(), 30 + 5 + 24, 1);
    Frames(2); // the next cycle opens with the first burst again
    EXPECT_NEAR(ps->particleCount(), 30 + 5 + 25 + 30, 1);
}

TEST_F(ParticleSystemTest, ParticlesExpireAtTheEndOfTheirLifetime) {
    // Two looks bracket the 0.5 s life: 24 frames are 0.48 s and 26 are 0.52 s. The last wait ends
    // at 56 frames, 1.12 s, past the default duration of 1.
    ParticleSystem* ps = Make({{"startLifetime", {0.5, 0.5}}, {"bursts", {{{"time", 0}, {"count", 10}}}}, {"looping", false}});
    Frames(24);
    EXPECT_EQ(ps->particleCount(), 10);
    Frames(2);
    EXPECT_EQ(ps->particleCount(), 0);
    Frames(30);
    EXPECT_FALSE(ps->isPlaying()) << "a one-shot stops after its duration";
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleSystemTest, SteadyEmissionKeepsRateTimesLifetimeAndNeverPassesTheCap) {
    // Births and deaths balance at 50 per second * 0.4 s = 20. The first 100 frames span five
    // lifetimes, so the buffer has reached its working size before its address is noted.
    ParticleSystem* ps = Make({{"rateOverTime", 50}, {"startLifetime", {0.4, 0.4}}});
    Frames(100);
    EXPECT_NEAR(ps->particleCount(), 20, 1);
    const Particle* buffer = ps->Particles().data();
    Frames(100);
    EXPECT_EQ(ps->Particles().data(), buffer) << "the particle buffer is not reallocated while emitting";

    ParticleSystem* capped = Make({{"maxParticles", 7}});
    capped->Emit(50);
    EXPECT_EQ(capped->particleCount(), 7);
}

TEST_F(ParticleSystemTest, StopLetsParticlesLiveAndClearRemovesThem) {
    ParticleSystem* ps = Make({{"rateOverTime", 50}});
    Frames(10);
    int n = ps->particleCount();
    ps->Stop();
    Frames(10);
    EXPECT_EQ(ps->particleCount(), n) << "no new particles after Stop";
    EXPECT_TRUE(ps->IsAlive());
    ps->Clear();
    EXPECT_FALSE(ps->IsAlive());
    ps->Play();
    // One frame of 0.02 s at 50 per second gives exactly one particle, so nothing from before
    // Clear may still count.
    Frames(1);
    EXPECT_EQ(ps->particleCount(), 1);
    ps->Stop(true);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, StopActionDestroysTheEffectOnceItsParticlesAreGone) {
    ParticleSystem* ps = Make({{"looping", false}, {"duration", 0.1}, {"startLifetime", {0.3, 0.3}},
                               {"bursts", {{{"time", 0}, {"count", 5}}}}, {"stopAction", 2}});
    // The Ref turns false when its object is destroyed, whereas ps would dangle. Ten frames, 0.2
    // s, pass the 0.1 s duration but not the 0.3 s life; twenty, 0.4 s, pass both, so destruction
    // waits for the particles and not just for the end of emission.
    Ref<GameObject> fx(&ps->gameObject());
    Frames(10);
    EXPECT_TRUE(fx) << "particles still showing";
    Frames(10);
    EXPECT_FALSE(fx);
}

TEST_F(ParticleSystemTest, WorldParticlesStayBehindAMovingEmitterLocalOnesFollowIt) {
    ParticleSystem* world = Make({{"simulationSpace", 1}, {"startSpeed", {0, 0}}});
    ParticleSystem* local = Make({{"simulationSpace", 0}, {"startSpeed", {0, 0}}});
    // Both particles are born at the origin before the emitters move, and with no start speed any
    // later x comes from the emitter alone.
    world->Emit(1);
    local->Emit(1);
    world->transform().SetPosition({10, 0, 0});
    local->transform().SetPosition({10, 0, 0});
    Frames(1);
    EXPECT_NEAR(world->WorldPosition(world->Particles()[0]).x, 0, 1e-4);
    EXPECT_NEAR(local->WorldPosition(local->Particles()[0]).x, 10, 1e-4);
}

TEST_F(ParticleSystemTest, GravityDragAndTheColourGradientShapeALife) {
    // Halfway through the 1 s life the gradient gives (0.5, 1, 1, 0.5). Multiplied by the start
    // colour (1, 0.5, 1, 1), red is halved by the gradient and green by the start colour.
    ParticleSystem* ps = Make({{"simulationSpace", 1}, {"startSpeed", {0, 0}}, {"gravityModifier", 1},
                               {"startLifetime", {1, 1}}, {"startColor", {1, 0.5, 1, 1}},
                               {"colorOverLifetime", {{{"time", 0}, {"color", {1, 1, 1, 1}}},
                                                      {{"time", 1}, {"color", {0, 1, 1, 0}}}}},
                               {"sizeOverLifetime", {{0, 1}, {1, 3}}}, {"startSize", {2, 2}}});
    ps->Emit(1);
    Frames(25); // half a second
    const Particle& p = ps->Particles()[0];
    EXPECT_NEAR(p.velocity.y, -9.81f * 0.5f, 1e-3);
    EXPECT_LT(p.position.y, -1.0f);
    Color c = ps->ColorOf(p);
    EXPECT_NEAR(c.r, 0.5f, 1e-3);
    EXPECT_NEAR(c.g, 0.5f, 1e-3);
    EXPECT_NEAR(c.a, 0.5f, 1e-3);
    EXPECT_GT(ps->SizeOf(p), 2.0f);
    EXPECT_LT(ps->SizeOf(p), 6.0f);

    // Drag 1 over half a second leaves about 10 * e^-0.5 = 6.1 of the speed.
    ParticleSystem* slowed = Make({{"simulationSpace", 1}, {"startSpeed", {10, 10}}, {"drag", 1}});
    slowed->Emit(1);
    Frames(25);
    EXPECT_LT(glm::length(slowed->Particles()[0].velocity), 7.0f);
}

TEST_F(ParticleSystemTest, EmissionFollowsTheSeedAndTheConeAndDistanceSettings) {
    auto positions = [&](uint64_t s) {
        // The seed is set before Restart so that the new engine starts from it. Positions are
        // returned by value, which lets them be compared after later restarts.
        seed = s;
        Restart();
        ParticleSystem* ps = Make({{"simulationSpace", 1}, {"startSpeed", {1, 5}}, {"shapeAngle", 20}});
        ps->Emit(20);
        Frames(5);
        std::vector<Vector3> out;
        for (auto& p : ps->Particles()) {
            out.push_back(p.position);
            // Inside a 20° cone around the emitter's forward (+z).
            EXPECT_LE(math::Angle(p.velocity, Vector3(0, 0, 1)), 20.01f);
        }
        return out;
    };
    auto a = positions(7), b = positions(7), c = positions(8);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);

    ParticleSystem* trail = Make({{"rateOverDistance", 2}, {"simulationSpace", 1}, {"startSpeed", {0, 0}}});
    Frames(1);
    for (int i = 1; i <= 10; ++i) {
        trail->transform().SetPosition({0, 0, static_cast<float>(i)});
        Frames(1);
    }
    EXPECT_EQ(trail->particleCount(), 20) << "two per unit travelled";
}

TEST_F(ParticleSystemTest, AFastTrailIsLaidEvenlyAlongTheWayNotHeapedWhereEachFrameEnds) {
    ParticleSystem* trail = Make({{"rateOverDistance", 2}, {"simulationSpace", 1}, {"startSpeed", {0, 0}}});
    Frames(1);
    trail->transform().SetPosition({0, 0, 5}); // one frame's travel: ten particles
    Frames(1);
    ASSERT_EQ(trail->particleCount(), 10);
    std::vector<float> z;
    // Two per unit over five units belong at z = 0.5, 1.0 and so on up to 5.0. Sorting keeps the
    // buffer's order out of the test.
    for (const Particle& p : trail->Particles()) z.push_back(p.position.z);
    std::sort(z.begin(), z.end());
    for (size_t i = 0; i < z.size(); ++i) EXPECT_NEAR(z[i], 0.5f * static_cast<float>(i + 1), 1e-4);
}

TEST_F(ParticleSystemTest, VelocitiesReadInTheWorldWhateverTheSimulationSpace) {
    ParticleSystem* local = Make({{"simulationSpace", 0}, {"startSpeed", {4, 4}}, {"shapeAngle", 0}});
    ParticleSystem* world = Make({{"simulationSpace", 1}, {"startSpeed", {4, 4}}, {"shapeAngle", 0}});
    for (ParticleSystem* ps : {local, world}) {
        // The rotation comes before Emit because a particle takes its direction at birth. Reading
        // through WorldVelocity lets one expectation serve both simulation spaces.
        ps->transform().SetRotation(math::Euler({0, 90, 0})); // forward is now +x
        ps->Emit(1);
        Vector3 v = ps->WorldVelocity(ps->Particles()[0]);
        EXPECT_NEAR(v.x, 4, 1e-3);
        EXPECT_NEAR(v.z, 0, 1e-3);
    }
}

TEST_F(ParticleSystemTest, ParticlesLookedAtRarelyMoveExactlyAsOnesLookedAtEveryFrame) {
    // Motion waits until something reads the particles: read every frame or once after hundreds of
    // frames, of changing length, with births and deaths, gravity and drag in a turning local space,
    // the same seed must leave every particle on the very same float.
    auto run = [&](bool lookEveryFrame) {
        seed = 11;
        Restart();
        ParticleSystem* ps = Make({{"rateOverTime", 40}, {"startLifetime", {0.1, 3}}, {"startSpeed", {1, 6}},
                                   {"gravityModifier", 0.7}, {"drag", 0.4}, {"shapeAngle", 30}});
        std::vector<Particle> seen;
        for (int i = 0; i < 400; ++i) {
            ps->transform().RotateLocal({0, 1, 0}, 1.5f);
            Frames(1, i % 3 == 0 ? 0.02f : 1.0f / 60.0f);
            // The assignment copies the particles, and the call to Particles() is itself the look
            // that brings their motion up to date.
            if (lookEveryFrame) seen = ps->Particles();
        }
        seen = ps->Particles();
        return seen;
    };
    std::vector<Particle> every = run(true), once = run(false);
    ASSERT_EQ(every.size(), once.size());
    // At 40 births a second and lives averaging about 1.5 s, some 60 are alive at the end; this
    // guards against comparing two empty lists.
    ASSERT_GT(every.size(), 20u);
    float travelled = 0;
    for (size_t i = 0; i < every.size(); ++i) {
        EXPECT_EQ(every[i].position, once[i].position) << "particle " << i;
        EXPECT_EQ(every[i].velocity, once[i].velocity) << "particle " << i;
        EXPECT_EQ(every[i].age, once[i].age) << "particle " << i;
        travelled = std::max(travelled, glm::length(once[i].position));
    }
    EXPECT_GT(travelled, 1.0f) << "the particles moved";
}

TEST_F(ParticleSystemTest, EachParticleLivesItsOwnLifetimeWhicheverBurstItCameInAndKeepsItsPlace) {
    // Bursts a few frames apart, lives of many lengths: every step each particle ages by that step
    // and goes once its age reaches its own lifetime; those left keep their order.
    ParticleSystem* ps = Make({{"startLifetime", {0.03, 0.5}}, {"simulationSpace", 1}});
    size_t mostAlive = 0, expiredAlongsideOthers = 0;
    for (int frame = 0; frame < 80; ++frame) {
        // Ten bursts of 4 to 6 particles, at frames 0 to 45. Emitting before the copy means
        // newborns age by this frame's full step too.
        if (frame % 5 == 0 && frame < 50) ps->Emit(4 + frame % 3);
        const std::vector<Particle> before = ps->Particles();
        const float dt = frame % 2 ? 0.02f : 1.0f / 60.0f;
        Frames(1, dt);
        std::vector<Particle> expected;
        for (Particle p : before) {
            p.age += dt;
            // A particle whose age equals its lifetime is already gone. Ages are summed step by
            // step in floats, as the exact comparison below demands.
            if (p.age < p.lifetime) expected.push_back(p);
        }
        if (!expected.empty() && expected.size() < before.size()) ++expiredAlongsideOthers;
        const std::vector<Particle>& now = ps->Particles();
        ASSERT_EQ(now.size(), expected.size()) << "frame " << frame;
        for (size_t i = 0; i < now.size(); ++i) {
            EXPECT_EQ(now[i].lifetime, expected[i].lifetime) << "frame " << frame << " particle " << i;
            EXPECT_EQ(now[i].age, expected[i].age) << "frame " << frame << " particle " << i;
        }
        mostAlive = std::max(mostAlive, now.size());
    }
    EXPECT_GT(mostAlive, 10u) << "bursts overlapped";
    EXPECT_GT(expiredAlongsideOthers, 5u) << "particles went while others of older and newer bursts stayed";
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, AFinishedSystemComesBackWhenPlayedOrGivenParticles) {
    ParticleSystem* ps = Make({{"looping", false}, {"duration", 0.1}, {"startLifetime", {0.2, 0.2}},
                               {"bursts", {{{"time", 0}, {"count", 4}}}}});
    Frames(30); // played, emptied, and left alone for a while
    ASSERT_FALSE(ps->IsAlive());
    // Emit does not replay the burst: the count is 3, not 7. Five frames age the particles to 0.1
    // s and eleven to 0.22 s, past their 0.2 s life.
    ps->Emit(3);
    Frames(5);
    EXPECT_EQ(ps->particleCount(), 3) << "emitted particles age from the next frame on";
    EXPECT_NEAR(ps->Particles()[0].age, 0.1f, 1e-5f);
    Frames(6);
    EXPECT_EQ(ps->particleCount(), 0) << "and expire in their time";
    Frames(10);
    ps->Play();
    Frames(1);
    EXPECT_EQ(ps->particleCount(), 4) << "played again, it bursts again";
    EXPECT_TRUE(ps->isPlaying());
}
