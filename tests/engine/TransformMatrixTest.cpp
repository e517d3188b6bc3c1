#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "support/EngineFixture.h"

using namespace engine;
using testing_support::EngineTest;

// The world matrices are built without glm's general products; whatever reads them (contacts,
// positions written back) must still see the products' bits, signed zeros included.
namespace {

struct Pose {
    const char* what;
    Vector3 position;
    Quaternion rotation; // normalized when set
    Vector3 scale;
};

template <class T> bool SameBits(const T& a, const T& b) { return std::memcmp(&a, &b, sizeof(T)) == 0; }

Matrix4 ProductOf(const Transform& t) {
    Matrix4 local = glm::translate(Matrix4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
                    glm::scale(Matrix4(1.0f), t.localScale());
    return t.parent() ? ProductOf(*t.parent()) * local : local;
}

std::string Bits(const Matrix4& m) {
    std::string out;
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) out += std::to_string(m[j][i]) + (std::signbit(m[j][i]) ? "(-) " : " ");
    return out;
}

const Quaternion kIdentity(1, 0, 0, 0);

const std::vector<Pose>& Poses() {
    static const std::vector<Pose> poses = {
        {"nothing", Vector3(0), kIdentity, Vector3(1)},
        {"negative zeros everywhere", Vector3(-0.0f), Quaternion(1, -0.0f, -0.0f, -0.0f), Vector3(1)},
        {"moved only", {3, -2, 5}, kIdentity, Vector3(1)},
        {"moved with a negative zero", {-0.0f, 4, 0}, kIdentity, Vector3(1)},
        {"quarter turn about up (exact zeros)", {1, 2, 3}, Quaternion(0.70710678f, 0, 0.70710678f, 0), Vector3(1)},
        {"half turn about up", {1, 2, 3}, Quaternion(0, 0, 1, 0), Vector3(1)},
        {"turned about right", {0, 0, 0}, Quaternion(0.9f, -0.3f, 0, 0), {2, 2, 2}},
        {"turned every way", {7, -1, 0.25f}, Quaternion(0.6f, 0.2f, -0.5f, 0.3f), Vector3(1)},
        {"turned and scaled unevenly", {-4, 9, 2}, Quaternion(0.1f, 0.7f, 0.2f, -0.6f), {3, 0.5f, 1.25f}},
        {"mirrored", {1, 1, 1}, Quaternion(0.8f, 0.1f, 0.4f, -0.2f), {-1, 2, -0.5f}},
        {"flattened to nothing on one axis", {2, 0, 1}, Quaternion(0.8f, 0.1f, 0.4f, -0.2f), {1, 0, 1}},
        {"negative zero scale", {2, 3, 1}, Quaternion(0.8f, 0.1f, 0.4f, -0.2f), {1, -0.0f, 1}},
        {"tiny", {1e-30f, -1e-30f, 1e-20f}, Quaternion(0.99f, 1e-20f, -1e-20f, 0.1f), {1e-20f, 1, 1e-25f}},
    };
    return poses;
}

} // namespace

class TransformMatrixTest : public EngineTest {
protected:
    GameObject* Make(const std::string& name, const Pose& pose, Transform* parent = nullptr) {
        GameObject* go = scene().CreateObject(name, parent);
        go->transform().SetLocalPosition(pose.position);
        go->transform().SetLocalRotation(pose.rotation);
        go->transform().SetLocalScale(pose.scale);
        return go;
    }
    // The matrix and the origin, read while nothing is kept and again once it is, against the product.
    static void ExpectProductBits(const Transform& t) {
        const Matrix4 want = ProductOf(t);
        const Vector3 wantOrigin(want * Vector4(0, 0, 0, 1));
        const Vector3 origin = t.MatrixOrigin();
        EXPECT_TRUE(SameBits(origin, wantOrigin)) << origin.x << " " << origin.y << " " << origin.z;
        const Matrix4 got = t.localToWorldMatrix();
        EXPECT_TRUE(SameBits(got, want)) << "got  " << Bits(got) << "\nwant " << Bits(want);
        EXPECT_TRUE(SameBits(t.MatrixOrigin(), wantOrigin));
    }
};

TEST_F(TransformMatrixTest, MatricesAndOriginsHaveTheBitsOfTheThreeMatrixProduct) {
    const Pose parents[] = {
        {"no parent", Vector3(0), kIdentity, Vector3(1)},
        {"a turned, scaled parent", {10, -3, 2}, Quaternion(0.3f, -0.6f, 0.2f, 0.7f), {2, 0.5f, 3}},
        {"a parent turned a quarter about up", {-0.0f, 5, 0}, Quaternion(0.70710678f, 0, -0.70710678f, 0),
         Vector3(1)},
        {"a mirrored parent", {1, 2, 3}, kIdentity, {-1, 1, -0.0f}},
    };
    for (const Pose& parentPose : parents) {
        for (const Pose& pose : Poses()) {
            SCOPED_TRACE(std::string(parentPose.what) + ", " + pose.what);
            scene().Clear();
            Transform* parent = nullptr;
            if (&parentPose != &parents[0]) parent = &Make("parent", parentPose)->transform();
            GameObject* go = Make("child", pose, parent);
            ExpectProductBits(go->transform());
            // Kept, then the parent moves (the child keeps its local matrix) and the child turns.
            if (parent) {
                parent->SetLocalPosition(parent->localPosition() + Vector3(0.5f, -0.0f, 0));
                ExpectProductBits(go->transform());
            }
            go->transform().SetLocalRotation(go->transform().localRotation() * Quaternion(0.9f, 0.1f, 0, 0.2f));
            ExpectProductBits(go->transform());
        }
    }
}

// Poses whose parts are often exact (zero, negative zero, a half, a unit): the signs of the zeros in
// the matrices then depend on how every entry is worked out.
TEST_F(TransformMatrixTest, SeededPosesUnderAChainHaveTheProductsBits) {
    std::mt19937 rng(7);
    const float exact[] = {0.0f, -0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 2.0f};
    std::uniform_real_distribution<float> coord(-50, 50), unit(-1, 1), size(0.2f, 3);
    auto pick = [&](float v) { return rng() % 2 ? exact[rng() % 7] : v; };
    for (int round = 0; round < 2000; ++round) {
        scene().Clear();
        Transform* parent = nullptr;
        for (int depth = 0; depth < 3; ++depth) {
            Pose pose{"seeded",
                      {pick(coord(rng)), pick(coord(rng)), pick(coord(rng))},
                      Quaternion(pick(unit(rng)), pick(unit(rng)), pick(unit(rng)), pick(unit(rng))),
                      {pick(size(rng)), pick(size(rng)), pick(-size(rng))}};
            parent = &Make("link" + std::to_string(depth), pose, parent)->transform();
        }
        SCOPED_TRACE(round);
        ExpectProductBits(*parent);
        if (HasFailure()) break;
    }
}

// A model's parts sit at the origin of the model, the model at the origin of its aircraft: their
// origins are read without the matrices above them, and must still be the products' bits.
TEST_F(TransformMatrixTest, PartsAtTheirParentsOriginHaveTheProductsOrigin) {
    const Pose zeroPositions[] = {
        {"at the origin", Vector3(0), kIdentity, Vector3(1)},
        {"at the origin with negative zeros", {-0.0f, 0.0f, -0.0f}, kIdentity, Vector3(1)},
        {"at the origin, turned", Vector3(0), Quaternion(0.9f, 0.1f, -0.3f, 0.2f), Vector3(1)},
        {"at the origin, turned and scaled", Vector3(0), Quaternion(0.6f, 0.2f, -0.5f, 0.3f), {2, 0.5f, -1}},
    };
    const Pose aircraftPoses[] = {
        {"an aircraft off the origin", {12, -3, 40}, Quaternion(0.8f, 0.1f, 0.4f, -0.2f), Vector3(1)},
        {"an aircraft at a negative zero", {-0.0f, 0, 7}, Quaternion(0.70710678f, 0, 0.70710678f, 0), Vector3(1)},
        {"a scaled aircraft", {1, 2, 3}, Quaternion(0.3f, -0.6f, 0.2f, 0.7f), {2, 0.5f, 3}},
    };
    for (const Pose& aircraftPose : aircraftPoses)
        for (const Pose& modelPose : zeroPositions)
            for (const Pose& partPose : zeroPositions) {
                SCOPED_TRACE(std::string(aircraftPose.what) + ", model " + modelPose.what + ", part " + partPose.what);
                scene().Clear();
                Transform& level = Make("level", {"level", {5, 0, -5}, kIdentity, Vector3(1)})->transform();
                Transform& aircraft = Make("aircraft", aircraftPose, &level)->transform();
                Transform& model = Make("model", modelPose, &aircraft)->transform();
                Transform& part = Make("part", partPose, &model)->transform();
                ExpectProductBits(part);
                // The aircraft flies on and banks its model: only the level's matrix is kept then.
                aircraft.SetLocalPosition(aircraft.localPosition() + Vector3(0.25f, -1, 3));
                aircraft.SetLocalRotation(aircraft.localRotation() * Quaternion(0.9f, 0.1f, 0, 0.2f));
                model.SetLocalRotation(model.localRotation() * Quaternion(0.95f, 0, 0, 0.3f));
                ExpectProductBits(part);
                // With the model's matrix kept, the part reads it.
                aircraft.SetLocalPosition(aircraft.localPosition() + Vector3(1, 0, 0));
                (void)model.localToWorldMatrix();
                ExpectProductBits(part);
                if (HasFailure()) return;
            }
}

// Columns too large for a float up the chain make the product's origin NaN for a part at its
// parent's origin (an infinity times its zero position): the parent's origin alone would not be.
// Huge scales do it in two links, scales under 2 in a long chain.
TEST_F(TransformMatrixTest, PartsUnderColumnsThatOverflowGetTheProductsNaN) {
    struct Case {
        const char* what;
        int links;
        Vector3 scale;
    };
    const Case cases[] = {{"two huge scales", 2, Vector3(1e30f)}, {"a long chain of scales under 2", 140, Vector3(1.99f)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene().Clear();
        Transform* t = &Make("top", {"top", {1, 2, 3}, kIdentity, c.scale})->transform();
        for (int i = 1; i < c.links; ++i)
            t = &Make("link", {"link", Vector3(0), Quaternion(0.9f, 0.1f, 0.2f, 0.3f), c.scale}, t)->transform();
        Transform& part = Make("part", {"part", Vector3(0), kIdentity, Vector3(1)}, t)->transform();
        const Vector3 want(ProductOf(part) * Vector4(0, 0, 0, 1));
        ASSERT_TRUE(std::isnan(want.x) && std::isnan(want.y) && std::isnan(want.z));
        const Vector3 got = part.MatrixOrigin();
        EXPECT_TRUE(std::isnan(got.x) && std::isnan(got.y) && std::isnan(got.z))
            << got.x << " " << got.y << " " << got.z;
    }
}

namespace {
// Points through a chain link by link: a link that neither turns nor scales adds its position, any
// other takes its whole matrix (or that matrix's inverse).
bool Plain(const Transform& t) { return t.localRotation() == kIdentity && t.localScale() == Vector3(1); }

Vector3 PointUp(const Transform& t, Vector3 p) {
    if (!Plain(t)) return Vector3(ProductOf(t) * Vector4(p, 1));
    const Vector3 q = p + t.localPosition();
    return t.parent() ? PointUp(*t.parent(), q) : q;
}

Vector3 PointDown(const Transform& t, Vector3 p) {
    if (!Plain(t)) return Vector3(glm::inverse(ProductOf(t)) * Vector4(p, 1));
    return (t.parent() ? PointDown(*t.parent(), p) : p) - t.localPosition();
}
} // namespace

// Offsets of very different sizes make the order of the additions show in the bits; chains of plain
// holders run past the few links gathered at once, over nothing or over a turned, scaled base.
TEST_F(TransformMatrixTest, PointsThroughChainsOfPlainHoldersKeepTheLinkByLinkBits) {
    const Pose bases[] = {
        {"no base", Vector3(0), kIdentity, Vector3(1)},
        {"a turned, scaled base", {1e6f, -3.25f, 0.1f}, Quaternion(0.3f, -0.6f, 0.2f, 0.7f), {2, 0.5f, 3}},
    };
    const Vector3 offsets[] = {{1e7f, 0.1f, -3}, {0.3f, -1e6f, 7.7f}, {-0.0f, 2.5e-3f, 1e5f}};
    for (const Pose& base : bases)
        for (int depth = 1; depth <= 12; ++depth) {
            SCOPED_TRACE(std::string(base.what) + ", " + std::to_string(depth) + " plain links");
            scene().Clear();
            Transform* t = &base == &bases[0] ? nullptr : &Make("base", base)->transform();
            for (int i = 0; i < depth; ++i)
                t = &Make("link", {"link", offsets[i % 3] * float(i + 1), kIdentity, Vector3(1)}, t)->transform();
            for (const Vector3 p : {Vector3(0.7f, -123.4f, 5e5f), Vector3(-0.0f, 0, 1e-3f)}) {
                EXPECT_TRUE(SameBits(t->TransformPoint(p), PointUp(*t, p)));
                EXPECT_TRUE(SameBits(t->InverseTransformPoint(p), PointDown(*t, p)));
            }
            // Placed at a world point, an object under the chain reads back the point its local
            // position gives through the chain.
            Transform& leaf = Make("leaf", {"leaf", Vector3(0), kIdentity, Vector3(1)}, t)->transform();
            leaf.SetPosition({3.3f, 1e6f, -0.01f});
            EXPECT_TRUE(SameBits(leaf.localPosition(), PointDown(*t, {3.3f, 1e6f, -0.01f})));
            EXPECT_TRUE(SameBits(leaf.position(), PointUp(*t, leaf.localPosition())));
            if (HasFailure()) return;
        }
}
