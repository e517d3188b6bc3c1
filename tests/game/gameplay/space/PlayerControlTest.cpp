/*
 * Checks how the on-screen stick, the keyboard and a controller steer the player's aircraft and
 * work its weapons. Build makes a canvas with a DynamicJoystick and, on request, a level whose
 * control subscribes to that stick. Touches go straight to the stick's pointer methods or through
 * the engine's input; the stick then raises OnChange or OnUp, which set the aircraft's direction.
 * Keys and buttons are set on the input and take effect in the next frame, with BeginFrame called
 * in between so that an earlier press counts as held, not as new.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/scene/BindableEvent.h"
#include "engine/ui/RectTransform.h"
#include "game/gameplay/space/Gun.h"
#include "game/gameplay/space/Joystick.h"
#include "game/gameplay/space/Level.h"
#include "game/gameplay/space/LevelSpace.h"
#include "game/gameplay/space/PlayerCombatAircraft.h"
#include "game/gameplay/space/PlayerControl.h"
#include "game/gameplay/space/Slot.h"
#include "SpaceTest.h"

using namespace space_testing;
using engine::Vector2;
using engine::Vector3;

namespace {

// A 1000 x 1000 screen with a canvas at scale 1 and its event system, the whole screen the joystick's
// touch area, and a base ring of 200 x 200 (half size 100) anchored at the area's lower-left corner.
class PlayerControlTest : public SpaceTest {
protected:
    // The joystick's settings come in by value and are completed here with its type and its
    // references to the ring and the knob, so a case lists only what it changes.
    void Build(json joystick = json::object(), bool withLevel = false) {
        // The screen has the same size as the canvas's reference resolution, which gives scale 1:
        // pixels and canvas units are equal in these tests.
        engine::Camera::ScreenSize() = {1000, 1000};
        joystick["type"] = "DynamicJoystick";
        joystick["background"] = {{"ref", "ring"}};
        joystick["handle"] = {{"ref", "knob"}};
        json canvas = json::parse(R"({
          "name": "Canvas",
          "components": [ { "type": "RectTransform" }, { "type": "Canvas", "referenceResolution": [1000, 1000] },
                          { "type": "EventSystem" } ],
          "children": [ {
            "name": "Joystick",
            "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
                            { "type": "Image", "color": "#00000000" } ],
            "children": [ {
              "name": "Ring", "id": "ring",
              "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "sizeDelta": [200, 200] } ],
              "children": [ { "name": "Knob", "id": "knob",
                              "components": [ { "type": "RectTransform", "sizeDelta": [60, 60] } ] } ]
            } ]
          } ]
        })");
        canvas["children"][0]["components"].push_back(joystick);
        json objects = json::array({canvas});
        if (withLevel)
            objects.push_back({{"name", "LevelSpace"},
                               {"components", {{{"type", "LevelSpace"}, {"m_Levels", {"Space/Level_T"}}}}}});
        StartScene(objects);
        stick = m_Roots[1]->GetComponentInChildren<DynamicJoystick>();
        // The transforms come parent first: canvas, joystick area, ring. The argument true
        // includes inactive objects, which matters because the ring is hidden until touched.
        ring = scene().Find("Canvas")->GetComponentsInChildren<engine::RectTransform>(true)[2];
        // Added before the level is loaded, so the stick carries one listener of the test and,
        // with a level, one of the control.
        stick->OnChange.Add([this](Vector2 d) { reports.push_back(d); });
        stick->OnUp.Add([this] { ++ups; });
        if (withLevel) level = m_Roots[2]->GetComponent<LevelSpace>()->LoadLevel();
    }
    DynamicJoystick* stick = nullptr;
    engine::RectTransform* ring = nullptr;
    Level* level = nullptr;
    std::vector<Vector2> reports;
    int ups = 0;
};

void ExpectNear(Vector2 a, Vector2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
}

} // namespace

TEST_F(PlayerControlTest, TheRingAppearsUnderTheThumbAndACentreTouchReportsNothing) {
    Build();
    EXPECT_FALSE(ring->gameObject().activeSelf()); // hidden until touched
    stick->OnPointerDown({500, 400});
    EXPECT_TRUE(ring->gameObject().activeSelf());
    // The ring is anchored at the lower-left corner, so its anchored position equals the touch in
    // pixels.
    ExpectNear(ring->anchoredPosition, {500, 400});
    // The touch does raise OnChange once, with a zero vector.
    ASSERT_EQ(reports.size(), 1u);
    ExpectNear(reports[0], {0, 0});
}

TEST_F(PlayerControlTest, ADragToTwiceTheHalfSizeClampsToOneAndPullsTheRingAlong) {
    Build();
    stick->OnPointerDown({500, 500});
    // 200 pixels over the half size of 100 is 2. The report is cut to length 1, and the excess of
    // 1 moves the ring 100 pixels after the thumb.
    stick->OnDrag({700, 500});
    ExpectNear(reports.back(), {1, 0});
    ExpectNear(ring->anchoredPosition, {600, 500}); // moved by one half size toward the thumb
    auto* knob = stick->handle.get();
    // The knob's place is measured from the ring's centre, so it sits on the rim, one half size
    // out.
    ExpectNear(knob->anchoredPosition, {100, 0});
    // From the ring's new centre (600, 500): (-1, 0.5), beyond the unit circle, comes back on it.
    stick->OnDrag({500, 550});
    Vector2 n = glm::normalize(Vector2(-1, 0.5f));
    ExpectNear(stick->RawInput(), n);
    // The length of (-1, 0.5) is about 1.118, so the ring follows by 0.118 * 100 = 11.8 pixels
    // along the normalized direction, to about (589.4, 505.3).
    ExpectNear(ring->anchoredPosition, Vector2(600, 500) + n * (glm::length(Vector2(-1, 0.5f)) - 1) * 100.0f);
}

TEST_F(PlayerControlTest, FilteringByDeadZoneAxisAndSnapping) {
    struct Case {
        json settings;
        Vector2 touch; // offset from the ring's centre, in pixels
        Vector2 reported;
    };
    // Touches are divided by the half size of 100, so 15 pixels is 0.15, inside a dead zone of
    // 0.2. Snapping turns an axis into -1, 0 or 1: (60, 60) lies midway between the axes and gives
    // 1 on both. An axis that doesn't snap keeps its value, like the 0.9. With horizontal only,
    // -0.2 becomes a full -1.
    const Case cases[] = {
        {{{"deadZone", -0.2}}, {15, 0}, {0, 0}},        // inside the dead zone (its size taken positive)
        {{{"deadZone", 0.2}}, {30, 0}, {0.3f, 0}},      // outside: as it is
        {{{"axisOptions", 1}}, {60, 80}, {0.6f, 0}},    // horizontal only
        {{{"axisOptions", 2}}, {60, 80}, {0, 0.8f}},    // vertical only
        {{{"snapX", true}}, {30, 90}, {0, 0.9f}},       // 18 degrees off up: no horizontal
        {{{"snapX", true}, {"snapY", true}}, {60, 60}, {1, 1}},
        {{{"snapY", true}}, {90, 10}, {0.9f, 0}},       // near the horizontal: no vertical
        {{{"snapX", true}, {"axisOptions", 1}}, {-20, 50}, {-1, 0}},
    };
    for (const Case& c : cases) {
        // The settings are part of the scene, so each case needs a new one.
        Restart();
        Build(c.settings);
        stick->OnPointerDown({500, 500});
        stick->OnDrag(Vector2(500, 500) + c.touch);
        // The list of reports isn't cleared between cases; the last entry is the one from this
        // drag.
        ExpectNear(reports.back(), c.reported);
        SCOPED_TRACE(c.settings.dump());
    }
}

TEST_F(PlayerControlTest, LettingGoHidesTheRingAndRaisesUpButNoChange) {
    Build();
    stick->OnPointerDown({500, 500});
    stick->OnDrag({550, 500});
    size_t changes = reports.size();
    stick->OnPointerUp({550, 500});
    // Release raises OnUp and no zero report. That lets a listener tell letting go, which holds
    // the heading, from a stick moved back to its centre.
    EXPECT_EQ(reports.size(), changes);
    EXPECT_EQ(ups, 1);
    EXPECT_FALSE(ring->gameObject().activeSelf());
    ExpectNear(stick->RawInput(), {0, 0});
    ExpectNear(stick->handle->anchoredPosition, {0, 0});
}

TEST_F(PlayerControlTest, TheStickSteersInWorldDirectionsAndLettingGoHoldsTheHeading) {
    Build(json::object(), true);
    PlayerCombatAircraft* p = level->Player();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->isMoved());
    stick->OnPointerDown({500, 500});
    // 100 pixels down is a full (0, -1). The stick's x steers along world x and its y along world
    // z.
    stick->OnDrag({500, 400}); // stick down: world -z
    EXPECT_EQ(p->direction, Vector3(0, 0, -1));
    // Lets the aircraft turn toward the new direction, so that its nose has a heading of its own
    // to compare with.
    Frames(10);
    Vector3 heading = p->transform().forward();
    stick->OnPointerUp({500, 400});
    // Letting go makes the current forward the new course, so the aircraft flies on straight
    // instead of finishing the turn.
    EXPECT_NEAR(glm::distance(p->direction, heading), 0, 1e-5);
}

TEST_F(PlayerControlTest, SpaceHoldsTheGunsTriggerAndLeftAltLaunchesAMissile) {
    Build(json::object(), true);
    PlayerCombatAircraft* p = level->Player();
    auto* gun = dynamic_cast<Gun*>(p->gunMount()->GetWeapon());
    ASSERT_NE(gun, nullptr);
    auto& input = engine().input();
    input.BeginFrame();
    input.SetKey(engine::Key::Space, true);
    Frames(1);
    EXPECT_TRUE(gun->IsShooting());
    // Ends the moment of the press: during the next frames Space is down but not newly pressed,
    // and the gun has to go on.
    input.BeginFrame();
    Frames(3);
    EXPECT_TRUE(gun->IsShooting()); // held
    input.SetKey(engine::Key::Space, false);
    Frames(1);
    EXPECT_FALSE(gun->IsShooting());
    // Two of the three slots are filled at the start, and firing the gun uses none of them.
    EXPECT_EQ(p->MissleCount(), 2);
    input.BeginFrame();
    input.SetKey(engine::Key::LeftAlt, true);
    Frames(1);
    EXPECT_EQ(p->MissleCount(), 1);
}

TEST_F(PlayerControlTest, AControllersAOrRightTriggerHoldsTheGunAndBOrLeftTriggerLaunches) {
    using engine::PadButton;
    struct Case {
        PadButton fire, launch;
    } cases[] = {{PadButton::A, PadButton::B}, {PadButton::RightTrigger, PadButton::LeftTrigger}};
    Build(json::object(), true);
    PlayerCombatAircraft* p = level->Player();
    auto* gun = dynamic_cast<Gun*>(p->gunMount()->GetWeapon());
    ASSERT_NE(gun, nullptr);
    auto& input = engine().input();
    int missiles = p->MissleCount();
    // Each of the two cases launches one missile and both use the same aircraft, so fewer than two
    // would break the second case.
    ASSERT_GE(missiles, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.fire));
        input.BeginFrame();
        input.SetPadButton(c.fire, true);
        Frames(1);
        EXPECT_TRUE(gun->IsShooting());
        input.BeginFrame();
        Frames(3);
        EXPECT_TRUE(gun->IsShooting()); // held
        input.SetPadButton(c.fire, false);
        Frames(1);
        EXPECT_FALSE(gun->IsShooting());
        input.BeginFrame();
        input.SetPadButton(c.launch, true);
        Frames(1);
        // The running total is lowered inside the check. EXPECT_EQ evaluates its arguments once,
        // so that is one missile for each case.
        EXPECT_EQ(p->MissleCount(), --missiles);
        input.BeginFrame();
        // Releasing the button and running another frame must not launch again.
        input.SetPadButton(c.launch, false);
        Frames(1);
        EXPECT_EQ(p->MissleCount(), missiles); // one press, one missile
    }
}

TEST_F(PlayerControlTest, TheGunStopsOnlyWhenNoFireControlIsHeld) {
    using engine::PadButton;
    Build(json::object(), true);
    auto* gun = dynamic_cast<Gun*>(level->Player()->gunMount()->GetWeapon());
    ASSERT_NE(gun, nullptr);
    auto& input = engine().input();
    input.BeginFrame();
    input.SetKey(engine::Key::Space, true);
    input.SetPadButton(PadButton::RightTrigger, true);
    Frames(1);
    input.BeginFrame();
    // One control goes up while the other stays down. The gun follows the two together, so a
    // single release must not stop it.
    input.SetKey(engine::Key::Space, false); // the trigger still holds it
    Frames(1);
    EXPECT_TRUE(gun->IsShooting());
    input.BeginFrame();
    input.SetPadButton(PadButton::RightTrigger, false);
    Frames(1);
    EXPECT_FALSE(gun->IsShooting());
}

TEST_F(PlayerControlTest, AControllersLeftStickSteersLikeTheScreenStickPastItsDeadZone) {
    Build(json::object(), true);
    PlayerCombatAircraft* p = level->Player();
    auto& input = engine().input();
    const Vector3 before = p->direction;
    input.BeginFrame();
    // The length is about 0.18, which is within the dead zone: the stick isn't taken as held and
    // the course stays exactly as it was.
    input.SetPadStick({0.1f, -0.15f}); // resting off-centre: no steering
    Frames(1);
    EXPECT_FALSE(stick->IsHeld());
    EXPECT_EQ(p->direction, before);
    input.BeginFrame();
    input.SetPadStick({0, -1}); // pulled back: world -z, and the ring on screen shows it
    Frames(1);
    EXPECT_TRUE(stick->IsHeld());
    EXPECT_NEAR(glm::distance(p->direction, Vector3(0, 0, -1)), 0, 1e-5);
    ASSERT_FALSE(reports.empty());
    ExpectNear(reports.back(), {0, -1});
    Frames(10);
    input.BeginFrame();
    // The pad stick need not return to exactly zero. Coming back into the dead zone counts as
    // letting go and raises OnUp once, as lifting a thumb does.
    input.SetPadStick({0.05f, 0}); // let go: it springs back into the dead zone
    Frames(1);
    EXPECT_FALSE(stick->IsHeld());
    EXPECT_EQ(ups, 1);
    const Vector3 heading = p->direction; // the heading it had when let go...
    EXPECT_NEAR(glm::distance(heading, p->transform().forward()), 0, 1e-5);
    Frames(10);
    // Compared exactly: while the pad stick rests off-centre, nothing may write to the course.
    EXPECT_EQ(p->direction, heading); // ...it holds
}

TEST_F(PlayerControlTest, AStickThatOutlivesTheLevelNoLongerCallsItsControl) {
    Build(json::object(), true);
    EXPECT_EQ(stick->OnChange.Count(), 2u); // the test's listener and the control
    EXPECT_EQ(stick->OnUp.Count(), 2u);
    // The stick belongs to the canvas and lives on. The control has to remove its two listeners
    // when it goes, or the touches below would call a destroyed object.
    m_Roots[2]->GetComponent<LevelSpace>()->DestroyLevel();
    Frames(1);
    EXPECT_EQ(stick->OnChange.Count(), 1u);
    EXPECT_EQ(stick->OnUp.Count(), 1u);
    stick->OnPointerDown({500, 500});
    stick->OnDrag({600, 500});
    stick->OnPointerUp({600, 500});
    // The stick still works for its remaining listener; one release raises OnUp once.
    EXPECT_EQ(ups, 1);
}

TEST_F(PlayerControlTest, APauseLetsGoOfTheTriggerAndTheStickAndTheirInputWaitsForTheResume) {
    Build(json::object(), true);
    PlayerCombatAircraft* p = level->Player();
    auto* gun = dynamic_cast<Gun*>(p->gunMount()->GetWeapon());
    ASSERT_NE(gun, nullptr);
    auto& input = engine().input();
    input.BeginFrame();
    input.SetKey(engine::Key::Space, true);
    // Sent through the input rather than straight to the stick, so that the pause can act on its
    // delivery.
    input.AddPointer({engine::PointerPhase::Down, 0, {500, 500}});
    Frames(1);
    ASSERT_TRUE(gun->IsShooting());
    ASSERT_TRUE(stick->IsHeld());

    // The address of this variable identifies the holder of the pause, so holding and releasing
    // must pass the same one.
    const int menu = 0;
    engine().HoldGamePause(&menu);
    input.BeginFrame();
    Frames(1);
    // Space and the pointer are still down, but the pause lets go of both. The stick raises OnUp
    // as if the thumb had been lifted.
    EXPECT_FALSE(gun->IsShooting());
    EXPECT_FALSE(stick->IsHeld());
    EXPECT_EQ(ups, 1);
    // A drag and Left Alt over the paused game reach neither the stick nor the missiles.
    input.BeginFrame();
    input.AddPointer({engine::PointerPhase::Down, 1, {500, 500}});
    input.SetKey(engine::Key::LeftAlt, true);
    Frames(1);
    EXPECT_FALSE(stick->IsHeld());
    // Both missiles are still there: a launch asked for during the pause is dropped.
    EXPECT_EQ(p->MissleCount(), 2);

    engine().ReleaseGamePause(&menu);
    input.BeginFrame();
    input.SetKey(engine::Key::LeftAlt, false);
    Frames(1);
    EXPECT_FALSE(gun->IsShooting()); // Space is still down, but firing again takes a new press
    input.BeginFrame();
    // The touch made during the pause doesn't carry over; the stick takes hold again with a new
    // press.
    input.AddPointer({engine::PointerPhase::Down, 1, {500, 500}});
    Frames(1);
    EXPECT_TRUE(stick->IsHeld());
}

TEST_F(PlayerControlTest, AnEventBoundToStopEndsTheFlight) {
    Build(json::object(), true);
    auto* control = level->GetComponentInChildren<PlayerControl>();
    ASSERT_NE(control, nullptr);
    engine::BindableEvent<> pressed;
    // The method is bound by its name. Validate raises an error for a binding it can't accept, so
    // the test stops there before invoking it.
    pressed.bindings.push_back({engine::Ref<engine::Component>(control), "Stop", {}});
    ASSERT_NO_THROW(pressed.Validate("a stop button"));
    PlayerCombatAircraft* p = level->Player();
    ASSERT_TRUE(p->isMoved());
    pressed.Invoke();
    EXPECT_FALSE(p->isMoved());
    Vector3 at = p->transform().position();
    Frames(5);
    // Compared exactly over five frames: after Stop the aircraft must not drift even slightly.
    EXPECT_EQ(p->transform().position(), at);
}
