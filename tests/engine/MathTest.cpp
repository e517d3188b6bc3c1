#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "engine/math/Curve.h"
#include "engine/math/Math.h"

using namespace engine;

namespace {
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
} // namespace

TEST(Math, APositiveTurnAboutUpTurnsForwardToTheRight) {
    ExpectNear(math::AngleAxis(90, math::Up()) * math::Forward(), math::Right());
    ExpectNear(math::Euler({0, 90, 0}) * math::Forward(), math::Right());
    ExpectNear(math::Euler({90, 0, 0}) * math::Forward(), {0, -1, 0}); // pitch down
}

TEST(Math, LookRotationFacesTheDirectionWithoutRoll) {
    Quaternion q = math::LookRotation({1, 0, 1});
    ExpectNear(q * math::Forward(), glm::normalize(Vector3(1, 0, 1)));
    ExpectNear(q * math::Up(), math::Up());
    // Straight up still gives a valid rotation.
    ExpectNear(math::LookRotation({0, 1, 0}) * math::Forward(), {0, 1, 0});
}

TEST(Math, EulerRoundTrips) {
    Vector3 e{10, 200, 30};
    ExpectNear(math::ToEuler(math::Euler(e)), e, 1e-3f);
}

TEST(Math, RotateTowardsTurnsByTheLimitAndKeepsLength) {
    Vector3 v = math::RotateTowards({0, 0, 2}, {1, 0, 0}, math::Pi / 4);
    EXPECT_NEAR(glm::length(v), 2.0f, 1e-5f);
    EXPECT_NEAR(math::Angle(v, {0, 0, 1}), 45.0f, 1e-3f);
    // Within reach it lands on the target's direction.
    ExpectNear(math::RotateTowards({0, 0, 3}, {5, 0, 0}, 2.0f), {3, 0, 0});
    // A zero target leaves it as it was.
    ExpectNear(math::RotateTowards({0, 0, 1}, {0, 0, 0}, 1.0f), {0, 0, 1});
    // Opposite directions still turn, and a level heading turns round level, not up or down.
    Vector3 round = math::RotateTowards({0, 0, 1}, {0, 0, -1}, 0.5f);
    EXPECT_NEAR(math::Angle(round, {0, 0, 1}), 0.5f * math::Rad2Deg, 1e-3f);
    EXPECT_NEAR(round.y, 0.0f, 1e-6f);
    Vector3 slanted = math::Normalized(Vector3(0.6f, 0, -0.8f));
    EXPECT_NEAR(math::RotateTowards(slanted, -slanted, 1.0f).y, 0.0f, 1e-6f);
    // Straight up has no level way round; it still turns.
    EXPECT_NEAR(math::Angle(math::RotateTowards({0, 1, 0}, {0, -1, 0}, 0.5f), {0, 1, 0}), 0.5f * math::Rad2Deg,
                1e-3f);
}

TEST(Math, TurningTowardTheOppositeDirectionSwingsRoundAboutTheVertical) {
    struct Case {
        Vector3 from;
        const char* what;
    };
    const Case cases[] = {
        {{0, 0, 1}, "ahead"},
        {{-2, 0, 0}, "to the left, longer than one"},
        {{0.6f, 0, -0.8f}, "a slanted heading"},
        {{0, 0.6f, 0.8f}, "climbing"},
        {{0, 1, 0}, "straight up"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Vector3 current = c.from;
        for (int step = 0; step < 5; ++step) { // 3 radians: not yet there
            Vector3 next = math::RotateTowards(current, -c.from, 0.6f);
            EXPECT_NEAR(math::Angle(next, current), 0.6f * math::Rad2Deg, 1e-2f);
            EXPECT_NEAR(glm::length(next), glm::length(c.from), 1e-4f);
            current = next;
            if (c.from.x == 0 && c.from.z == 0) continue; // a vertical heading has no "sideways"
            // It swings sideways: about world up as far as that is square to the heading, so a
            // flat heading keeps a height of exactly zero and a battle keeps its plane.
            Vector3 from = glm::normalize(c.from);
            Vector3 axis = glm::normalize(math::Up() - from * glm::dot(from, math::Up()));
            EXPECT_NEAR(glm::dot(current, axis), 0, 1e-4f);
            if (c.from.y == 0) {
                EXPECT_EQ(current.y, 0.0f);
            }
        }
        ExpectNear(math::RotateTowards(current, -c.from, math::Pi), -c.from, 1e-4f);
    }
}

TEST(Math, QuaternionRotateTowardsStepsByDegrees) {
    Quaternion a = math::Identity();
    Quaternion b = math::AngleAxis(90, math::Forward());
    EXPECT_NEAR(math::Angle(a, math::RotateTowards(a, b, 30)), 30.0f, 1e-3f);
    EXPECT_NEAR(math::Angle(b, math::RotateTowards(a, b, 200)), 0.0f, 1e-3f);
    EXPECT_NEAR(math::Angle(b, math::RotateTowards(b, b, 1)), 0.0f, 1e-3f);
}

// The quaternion turn is Slerp by the share of the angle the limit allows, bit for bit, whichever
// way round the two rotations lie (one negated: the shorter arc) and however close they are.
TEST(Math, QuaternionRotateTowardsIsTheSlerpOfItsShareOfTheAngle) {
    auto reference = [](Quaternion from, Quaternion to, float maxDegrees) {
        float angle = math::Angle(from, to);
        if (angle == 0.0f) return to;
        return math::Slerp(from, to, std::min(1.0f, maxDegrees / angle));
    };
    auto same = [](Quaternion a, Quaternion b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> angle(-180, 180), limit(0, 40), tiny(-1e-3f, 1e-3f);
    for (int k = 0; k < 2000; ++k) {
        Quaternion from = math::Euler({angle(rng), angle(rng), angle(rng)});
        Quaternion to = k % 3 == 0   ? math::Euler({angle(rng), angle(rng), angle(rng)})
                        : k % 3 == 1 ? -math::AngleAxis(angle(rng), math::Forward()) * from
                                     : from * math::AngleAxis(tiny(rng), math::Up());
        const float maxDegrees = k % 7 == 0 ? 360.0f : limit(rng);
        Quaternion got = math::RotateTowards(from, to, maxDegrees), want = reference(from, to, maxDegrees);
        ASSERT_TRUE(same(got, want)) << "case " << k;
    }
    EXPECT_TRUE(same(math::RotateTowards(math::Identity(), math::Identity(), 5), math::Identity()));
}

// The limit's shortcut on the cosine must answer as the angle does for every pair: far from the limit,
// right at it (both sides, down to the last bits), for zero and odd vectors, and for limits at or past
// the ends of the range.
TEST(Math, AnAngleLimitAdmitsWhatTheAngleAdmits) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> unit(-1, 1), scale(-3, 3), jitter(-2e-3f, 2e-3f);
    auto randomDirection = [&] {
        Vector3 v;
        do v = {unit(rng), unit(rng), unit(rng)};
        while (glm::length(v) < 0.1f);
        return v;
    };
    const float limits[] = {0.0f, 1e-3f, 0.5f, 5.0f, 30.0f, 60.0f, 89.99f, 90.0f, 135.0f, 179.995f, 180.0f, 200.0f,
                            -1.0f, std::nanf("")};
    for (float limit : limits) {
        const math::AngleLimit cone(limit);
        auto check = [&](Vector3 a, Vector3 b) {
            ASSERT_EQ(cone.Admits(a, b), math::Angle(a, b) <= limit)
                << "limit " << limit << " angle " << math::Angle(a, b) << " a " << a.x << "," << a.y << "," << a.z
                << " b " << b.x << "," << b.y << "," << b.z;
        };
        for (int k = 0; k < 3000; ++k) {
            const Vector3 a = randomDirection() * std::pow(10.0f, scale(rng));
            check(a, randomDirection() * std::pow(10.0f, scale(rng)));
            // A direction turned away from `a` by about the limit, on either side of it.
            Vector3 side = glm::normalize(glm::cross(a, randomDirection()));
            const float degrees = (std::isnan(limit) ? 45.0f : limit) + jitter(rng) * static_cast<float>(k % 5);
            const Vector3 b = glm::angleAxis(degrees * math::Deg2Rad, side) * a * std::pow(10.0f, scale(rng));
            check(a, b);
            check(b, a);
        }
        check({0, 0, 0}, {0, 0, 1});
        check({0, 0, 1}, {0, 0, 0});
        check({0, 0, 1}, {0, 0, 1});
        check({0, 0, 1}, {0, 0, -1});
        check({1e-20f, 0, 0}, {1, 0, 0});
        check({0, 0, 1}, {std::nanf(""), 0, 0});
    }
}

TEST(Math, MoveTowardsAndNormalized) {
    ExpectNear(math::MoveTowards({0, 0, 0}, {10, 0, 0}, 3), {3, 0, 0});
    ExpectNear(math::MoveTowards({0, 0, 0}, {1, 0, 0}, 3), {1, 0, 0});
    ExpectNear(math::Normalized(Vector3(0, 0, 1e-6f)), {0, 0, 0});
}

TEST(Curve, EvaluatesThroughKeysAndHoldsOutside) {
    Curve c = Curve::Linear(0, 0, 1, 2);
    EXPECT_FLOAT_EQ(c.Evaluate(-1), 0);
    EXPECT_NEAR(c.Evaluate(0.5f), 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(c.Evaluate(3), 2);
    EXPECT_FLOAT_EQ(Curve().Evaluate(0.3f), 0);
}
