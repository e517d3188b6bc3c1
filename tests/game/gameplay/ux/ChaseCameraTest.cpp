/*
 * Flies a level through the FlightHud fixture and checks what the chase camera does with the
 * picture. The first test steers with the joystick and, after every frame, projects the aircraft
 * to the viewport to compare it with fixed bounds and with the HUD rectangles. The second sets off
 * impacts and kills at chosen distances and reads the camera rig's shake strength straight after
 * each, before a frame can let it fade.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/CameraRig.h"
#include "engine/ui/RectTransform.h"
#include "game/gameplay/space/Joystick.h"
#include "game/gameplay/space/PlayerControl.h"
#include "FlightHud.h"

using namespace ux_testing;

namespace {

class ChaseCameraTest : public FlightHud {
protected:
    // Switched off rather than killed, so neither a kill's shake nor enemy fire disturbs the
    // position checks.
    void RemoveEnemies() {
        for (auto& e : CurrentLevel()->EnemyList()) e->gameObject().SetActive(false);
    }
    // Returns the first rectangle under the view whose object has this name, or null when there is
    // none, so callers assert on the result.
    engine::RectTransform* Part(MainView& view, const std::string& name) {
        for (auto* r : view.GetComponentsInChildren<engine::RectTransform>(true))
            if (r->gameObject().name == name) return r;
        return nullptr;
    }
};

} // namespace

TEST_F(ChaseCameraTest, WhereverThePlayerFliesItStaysInTheMiddleThirdClearOfTheButtonsAndThePanels) {
    for (Vector2 screen : {Vector2(540, 960), Vector2(1080, 1920)}) {
        SCOPED_TRACE(screen.x);
        SetScreen(screen.x, screen.y);
        MainView* view = Fly(0);
        ASSERT_NE(view, nullptr);
        RemoveEnemies();
        PlayerCombatAircraft* player = Player();
        DynamicJoystick* stick = player->GetComponentInParent<PlayerControl>()->joystick();
        engine::Camera* cam = engine::Camera::Main();
        std::vector<engine::RectTransform*> keepClear;
        for (const char* name : {"Gun", "Missle", "TopBar", "KillLabels"}) {
            engine::RectTransform* r = Part(*view, name);
            ASSERT_NE(r, nullptr) << name;
            keepClear.push_back(r);
        }
        // Round the compass and back, with sharp reversals.
        const float turns[] = {90, 45, 180, 270, 0, 135, 315, 225, 45, 225};
        // Each heading is held for 60 frames and checked on every one, so a swing out of bounds
        // during the turn fails too, not just a bad resting place. Steps such as 135 to 315 are
        // full 180 degree reversals.
        for (float deg : turns) {
            stick->Deflect({std::cos(glm::radians(deg)), std::sin(glm::radians(deg))});
            for (int i = 0; i < 60; ++i) {
                Frames(1);
                Vector3 v = cam->WorldToViewportPoint(player->transform().position());
                ASSERT_GE(v.x, 1 / 3.0f - 1e-3f) << deg;
                ASSERT_LE(v.x, 2 / 3.0f + 1e-3f) << deg;
                ASSERT_GE(v.y, 1 / 3.0f - 1e-3f) << deg;
                ASSERT_LE(v.y, 2 / 3.0f + 1e-3f) << deg;
                // Viewport fractions become pixels for the hit test: 0.5, 0.5 on a 540 by 960
                // screen is 270, 480.
                Vector2 px{v.x * screen.x, v.y * screen.y};
                for (auto* r : keepClear) ASSERT_FALSE(r->ContainsScreenPoint(px)) << r->gameObject().name << " " << deg;
            }
        }
        // Flying straight the picture leads: the aircraft sits back from the middle, against its heading.
        stick->Deflect({1, 0});
        Frames(100);
        Vector3 v = cam->WorldToViewportPoint(player->transform().position());
        EXPECT_LT(v.x, 0.42f);
        EXPECT_NEAR(v.y, 0.5f, 0.02f);
        stick->Release();
        // Leaves the flight before the next screen size starts its own; view, player and camera
        // are fetched anew there.
        vm().Pop();
        Frames(30);
    }
}

TEST_F(ChaseCameraTest, AHitTakenAndAKillNearbyShakeTheCameraAKillFarAwayDoesNot) {
    Fly(6);
    // Three kills follow, each on a freshly fetched Enemy(0).
    ASSERT_GE(CurrentLevel()->EnemyList().size(), 3u);
    engine::CameraRig* rig = Player()->cameraRig();
    ASSERT_NE(rig, nullptr);
    for (auto& e : CurrentLevel()->EnemyList()) e->ApplyMove(false);
    // Lets a shake die out and returns what is left, so the next reading starts from zero.
    auto settle = [&] {
        Frames(60);
        return rig->shakeStrength();
    };
    ASSERT_FLOAT_EQ(settle(), 0.0f);

    Player()->ApplyImpact(Hit(1, Enemy(0)));
    EXPECT_GT(rig->shakeStrength(), 0.3f);
    EXPECT_FLOAT_EQ(settle(), 0.0f);

    EnemyCombatAircraft* far = Enemy(0);
    far->transform().SetPosition(Player()->transform().position() + Vector3(200, 0, 0));
    Kill(far);
    EXPECT_FLOAT_EQ(rig->shakeStrength(), 0.0f);

    EnemyCombatAircraft* near = Enemy(0);
    // 10 units away, since 6 and 8 are the legs of a right triangle; the other two kills are at
    // 200 and 30.
    near->transform().SetPosition(Player()->transform().position() + Vector3(6, 0, 8));
    Kill(near);
    const float close = rig->shakeStrength();
    EXPECT_GT(close, 0.8f);
    // Further off, a weaker one.
    settle();
    EnemyCombatAircraft* middle = Enemy(0);
    middle->transform().SetPosition(Player()->transform().position() + Vector3(0, 0, 30));
    Kill(middle);
    EXPECT_GT(rig->shakeStrength(), 0.5f);
    EXPECT_LT(rig->shakeStrength(), close);
}
