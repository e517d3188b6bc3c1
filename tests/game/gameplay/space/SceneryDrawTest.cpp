/*
 * Flies the shipped battle in a straight line with the enemies switched off and judges the scenery
 * from rendered pictures and from projected cloud boxes. The fixture finds the level, player,
 * scenery and clouds once, and the tests step the engine to chosen clock times before looking. The
 * first test draws each moment twice, with and without the scenery, and compares the two pixel by
 * pixel to tell earth from sky. The second restarts the background many times and measures only
 * cloud size, without reading pixels. Both share the cloud measurement, which projects the corners
 * of each mesh's box through the main camera.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>

#include "engine/render/Camera.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/CoreEngine.h"
#include "game/core/StaticInstances.h"
#include "game/gameplay/space/BackgroundCamera.h"
#include "game/gameplay/space/CloudLayer.h"
#include "game/gameplay/space/EnemyCombatAircraft.h"
#include "game/gameplay/space/Level.h"
#include "game/gameplay/space/LevelSpace.h"
#include "game/gameplay/space/PlayerCombatAircraft.h"
#include "game/gameplay/space/PlayerControl.h"
#include "support/ShippedGameFixture.h"

using namespace skyace;
using testing_support::Rgb;

namespace {

// The shipped battle flown straight on, alone (the enemies are sent away), looked at now and then.
class SceneryDrawTest : public testing_support::ShippedGameTest {
protected:
    void SetUp() override {
        ShippedGameTest::SetUp();
        manager->Push("MainView");
        for (int i = 0; i < 3; ++i) Frame();
        auto* space = dynamic_cast<LevelSpace*>(StaticInstances::GetInstance<CoreEngine>()->GetWorldSpace());
        ASSERT_NE(space, nullptr);
        level = space->CurrentLevel();
        ASSERT_NE(level, nullptr);
        for (auto& e : level->EnemyList())
            if (EnemyCombatAircraft* enemy = e.get()) enemy->gameObject().SetActive(false);
        player = level->Player();
        ASSERT_NE(player, nullptr);
        // No turning back at the field's edge: the flight goes straight on, far from where it began.
        auto* control = player->GetComponentInParent<PlayerControl>();
        ASSERT_NE(control, nullptr);
        control->fieldEdge().margin = 1e6f;
        scenery = scene().Find("Scenery");
        ASSERT_NE(scenery, nullptr);
        clouds = scenery->GetComponentInChildren<CloudLayer>();
        ASSERT_NE(clouds, nullptr);
    }
    // The time is a reading of the engine clock, not a duration, so frames already run in SetUp
    // count towards it. A time already reached returns at once, and the last step may overshoot by
    // up to a sixtieth of a second.
    void FlyUntil(float seconds) {
        while (engine().clock().time < seconds) engine().Step(1.0f / 60.0f);
    }
    // Where the aircraft is on screen, in pixels from the top left.
    engine::Vector2 AircraftOnScreen() const {
        // Viewport y grows upwards and pixel rows grow downwards, hence 1 - y: on a screen 300
        // high, a viewport y of 0.75 becomes row 75.
        engine::Vector3 v = engine::Camera::Main()->WorldToViewportPoint(player->transform().position());
        return {v.x * static_cast<float>(width()), (1 - v.y) * static_cast<float>(height())};
    }
    // The largest share of the screen that one cloud's outline covers.
    float LargestCloudShare() const {
        const engine::Camera& camera = *engine::Camera::Main();
        float largest = 0;
        for (size_t i = 0; i < clouds->transform().childCount(); ++i) {
            engine::Transform& cloud = clouds->transform().GetChild(i);
            auto* r = cloud.gameObject().GetComponent<engine::MeshRenderer>();
            // Children without a renderer, or hidden along with a parent, add nothing. The scenery
            // must therefore be active again before clouds are measured, or the answer is 0.
            if (!r || !cloud.gameObject().activeInHierarchy()) continue;
            engine::Matrix4 m = cloud.localToWorldMatrix();
            // The rectangle starts inside out, so a cloud with no corner in front of the camera
            // keeps x1 below x0 and fails the size test further down.
            float x0 = 1, y0 = 1, x1 = 0, y1 = 0;
            for (const engine::Vector3& corner : Corners(*r)) {
                engine::Vector3 p = camera.WorldToViewportPoint(engine::Vector3(m * engine::Vector4(corner, 1)));
                // A point behind the camera has no meaningful place on screen, so only the corners
                // in front widen the rectangle.
                if (p.z <= 0) continue;
                x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
            }
            // Only the part on screen counts. A box from x -0.1 to 0.3 and y 0.2 to 0.6 is cut to
            // 0.3 by 0.4, a share of 0.12; a box wholly off to one side ends with no width and is
            // passed over.
            x0 = std::max(x0, 0.0f), y0 = std::max(y0, 0.0f), x1 = std::min(x1, 1.0f), y1 = std::min(y1, 1.0f);
            if (x1 > x0 && y1 > y0) largest = std::max(largest, (x1 - x0) * (y1 - y0));
        }
        return largest;
    }
    // The corners of the box around a renderer's mesh, in its own frame.
    const std::vector<engine::Vector3>& Corners(const engine::MeshRenderer& r) const {
        // Building a mesh just to measure it is repeated work, so the corners are kept under a
        // hash of the primitives, and clouds of the same shape share one entry. The map is mutable
        // because this happens inside a const method; its references stay valid as more entries
        // are added.
        std::vector<engine::Vector3>& corners = m_Corners[engine::HashPrimitives(r.primitives)];
        if (!corners.empty()) return corners;
        engine::Vector3 lo(1e9f), hi(-1e9f);
        for (const auto& v : engine::BuildMesh(r.primitives).vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
        }
        // The three bits of i pick low or high for x, y and z: i = 5 is binary 101 and gives hi.x,
        // lo.y, hi.z.
        for (int i = 0; i < 8; ++i)
            corners.push_back({i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z});
        return corners;
    }
    // The three channel distances are added up: (10, 20, 30) against (20, 25, 40) gives 25, just
    // over the 24 the test takes as a real change.
    static int Difference(Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }
    static bool IsSea(Rgb c) { return c.b > c.r + 40 && c.b > c.g; }
    // No colour is both land and sea: sea needs blue above green and well above red, land needs
    // green or red above blue by more than 8. An even grey is neither.
    static bool IsLand(Rgb c) { return c.g > c.b + 8 || c.r > c.b + 8; }

    Level* level = nullptr;
    PlayerCombatAircraft* player = nullptr;
    engine::GameObject* scenery = nullptr;
    CloudLayer* clouds = nullptr;
    mutable std::map<uint64_t, std::vector<engine::Vector3>> m_Corners;
};

} // namespace

TEST_P(SceneryDrawTest, AStraightFlightOfTwoMinutesAlwaysHasGroundAndSeaBelow) {
    const engine::Vector3 start = player->transform().position(), heading = player->transform().forward();
    int shotsWithLand = 0, shots = 0;
    // Clock times in rising order, as FlyUntil cannot go back.
    for (float at : {2.0f, 20.0f, 40.0f, 60.0f, 80.0f, 100.0f, 120.0f}) {
        FlyUntil(at);
        SCOPED_TRACE("at " + std::to_string(at) + " s");
        ASSERT_TRUE(player->isMoved());
        std::vector<Rgb> picture;
        Redraw();
        Save("scenery-" + std::to_string(static_cast<int>(at)));
        // The pixels are copied out row by row, at y * width + x, because the second Redraw
        // replaces what At reads.
        for (int y = 0; y < height(); ++y)
            for (int x = 0; x < width(); ++x) picture.push_back(At(x, y));
        scenery->SetActive(false);
        Redraw(); // the same moment with the sky alone
        // Switched back on before the clouds are measured and the flight goes on. The clouds hang
        // under this object too, so they also vanish from the second picture.
        scenery->SetActive(true);

        // Below the aircraft, left of the fire buttons: every pixel shows the earth, not the sky.
        engine::Vector2 aircraft = AircraftOnScreen();
        int x0 = width() / 10, x1 = width() * 6 / 10;
        // The strip starts a twelfth of the height under the aircraft and is a quarter of the
        // height deep, cut off at 93 percent. With height 300 and the aircraft at row 150 it runs
        // from 175 to 250.
        int y0 = static_cast<int>(aircraft.y) + height() / 12, y1 = std::min(height() * 93 / 100, y0 + height() / 4);
        ASSERT_LT(y0 + 4, y1) << "the aircraft is too low on screen to look below it";
        int below = 0, earth = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x, ++below)
                earth += Difference(picture[static_cast<size_t>(y * width() + x)], At(x, y)) > 24;
        // Up to about five pixels in a hundred may look the same in both pictures.
        EXPECT_GT(earth, below * 95 / 100) << "the earth covers what lies below the aircraft";

        // The lower two thirds of the screen: sea everywhere, and land somewhere on most views.
        int looked = 0, sea = 0, land = 0;
        for (int y = height() / 3; y < height(); ++y)
            for (int x = 0; x < width() * 2 / 3; ++x, ++looked) {
                Rgb c = picture[static_cast<size_t>(y * width() + x)];
                sea += IsSea(c);
                // Land must also differ from the picture without scenery, so land-coloured things
                // drawn in both, such as the aircraft itself, do not count.
                land += IsLand(c) && Difference(c, At(x, y)) > 24;
            }
        EXPECT_GT(sea, looked / 4) << "open sea";
        // A view has land once more than half a percent of the pixels looked at are land; two of
        // the seven views may have none.
        shotsWithLand += land > looked / 200;
        ++shots;
        EXPECT_LT(LargestCloudShare(), 0.2f) << "a cloud is a patch the aircraft passes over, not a fog";
    }
    EXPECT_GE(shotsWithLand, shots - 2) << "islands pass beneath";
    EXPECT_GT(glm::distance(player->transform().position(), start), 1000) << "a long way from the start";
    // The dot product of two unit directions is the cosine of the angle between them, so this
    // allows about 2.6 degrees.
    EXPECT_NEAR(glm::dot(player->transform().forward(), heading), 1, 1e-3) << "on the heading it started with";
}

TEST_P(SceneryDrawTest, NoCloudCoversMoreThanAFifthOfTheScreenInAnyBattle) {
    // Each battle scatters and sizes the clouds anew; a few seconds of each looks at what passes.
    auto* background = scene().FindObjectOfType<BackgroundCamera>();
    ASSERT_NE(background, nullptr);
    float largest = 0;
    int seen = 0;
    for (int battle = 0; battle < 16; ++battle) {
        background->Play(player);
        for (int second = 0; second < 3; ++second) {
            FlyUntil(engine().clock().time + 1);
            float share = LargestCloudShare();
            // The maximum runs over 48 looks, three in each of 16 battles, while seen counts the
            // looks with a cloud on screen. Without that count, a sky with no clouds would pass.
            largest = std::max(largest, share);
            seen += share > 0;
        }
        background->Stop();
    }
    EXPECT_LT(largest, 0.2f);
    EXPECT_GT(seen, 3) << "clouds do pass beneath";
}

INSTANTIATE_TEST_SUITE_P(PhoneSize, SceneryDrawTest, ::testing::Values(180));
