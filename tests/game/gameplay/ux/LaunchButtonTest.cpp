/*
 * Presses the gun and missile buttons of a running battle and reads the result from the player's
 * aircraft, the button's label and the sounds playing. Fly starts the battle and returns its view,
 * whose named children give either a screen point to press or a button component to call directly.
 * Missiles have to be owned and mounted in the callback passed to Fly, because it runs in the
 * hangar before the battle starts.
 */
#include <gtest/gtest.h>

#include "game/gameplay/space/Bullet.h"
#include "game/gameplay/space/Gun.h"
#include "game/gameplay/space/Missle.h"
#include "game/gameplay/space/Slot.h"
#include "game/gameplay/ux/LaunchButton.h"
#include "FlightHud.h"

using namespace ux_testing;
using engine::PointerPhase;
using engine::Vector2;

namespace {

class LaunchButtonTest : public FlightHud {
protected:
    Vector2 CentreOf(MainView& view, const std::string& name) {
        auto* rect = Child(view, name)->GetComponent<engine::RectTransform>();
        return rect->WorldRect().center();
    }
    // The cast gives null for an empty mount as well as for a weapon that is no Gun, so both read
    // as not shooting. It needs a living player's aircraft.
    bool Shooting() {
        auto* gun = dynamic_cast<Gun*>(Player()->gunMount()->GetWeapon());
        return gun && gun->IsShooting();
    }
};

} // namespace

TEST_F(LaunchButtonTest, TheGunFiresWhileTheButtonIsHeldAndStopsWhenTheFingerSlidesOff) {
    MainView* view = Fly(0);
    Vector2 gun = CentreOf(*view, "Gun");
    for (int pointer : {0, 1}) { // the mouse, a finger
        SCOPED_TRACE(pointer);
        Pointer(PointerPhase::Down, gun, pointer);
        EXPECT_TRUE(Shooting());
        Pointer(PointerPhase::Up, gun, pointer);
        EXPECT_FALSE(Shooting());

        Pointer(PointerPhase::Down, gun, pointer);
        // The pointer is still down here, so it is the slide and not a release that has to end the
        // firing.
        Pointer(PointerPhase::Move, gun + Vector2(-500, 300), pointer);
        EXPECT_FALSE(Shooting());
        Pointer(PointerPhase::Move, gun, pointer); // back on the button: still not firing
        EXPECT_FALSE(Shooting());
        Pointer(PointerPhase::Up, gun, pointer);
        EXPECT_FALSE(Shooting());
    }
}

TEST_F(LaunchButtonTest, TheMissileButtonLaunchesOneMissilePerTapUntilTheRackIsEmpty) {
    MainView* view = Fly(0, [&] {
        Shop().GetPart("Missle_0").CurrentCount = 2;
        Loadout().ApplyMissle(0, "Missle_0");
        Loadout().ApplyMissle(1, "Missle_0");
    });
    Vector2 missle = CentreOf(*view, "Missle");
    int loaded = Player()->MissleCount();
    ASSERT_GT(loaded, 0);
    EXPECT_TRUE(Child(*view, "Missle")->GetComponent<engine::Button>()->interactable);
    // Here i is the count before the tap: with two loaded, the taps must leave 1 and then 0.
    for (int i = loaded; i > 0; --i) {
        Tap(missle);
        EXPECT_EQ(Player()->MissleCount(), i - 1);
    }
    Tap(missle); // nothing left: nothing happens
    EXPECT_EQ(Player()->MissleCount(), 0);
    EXPECT_FALSE(Child(*view, "Missle")->GetComponent<engine::Button>()->interactable); // and it shows
}

TEST_F(LaunchButtonTest, TheMissileButtonCountsTheMissilesLeftAndClicksWhenTheRackIsEmpty) {
    MainView* view = Fly(0, [&] {
        Shop().GetPart("Missle_0").CurrentCount = 2;
        Loadout().ApplyMissle(0, "Missle_0");
        Loadout().ApplyMissle(1, "Missle_0");
    });
    Frames(1);
    auto* button = Child(*view, "Missle")->GetComponent<MissleLaunchButton>();
    ASSERT_NE(button->m_Count.get(), nullptr);
    // A reference, so each later check reads the label's present text and not a copy taken here.
    const std::string& shown = button->m_Count->text;
    EXPECT_EQ(shown, "2");
    Vector2 missle = CentreOf(*view, "Missle");
    Tap(missle);
    Frames(1);
    EXPECT_EQ(shown, "1");
    EXPECT_EQ(Playing(button->m_EmptySound), 0) << "a launch is no empty click";
    Tap(missle);
    Frames(1);
    EXPECT_EQ(shown, "0");
    EXPECT_EQ(Playing(button->m_EmptySound), 0);
    Tap(missle);
    // Checked before another frame runs, since Playing leaves out sounds already due for
    // destruction.
    EXPECT_EQ(Playing(button->m_EmptySound), 1) << "a press on the empty rack";
}

TEST_F(LaunchButtonTest, WithoutAPlayersAircraftTheButtonsDoNothing) {
    MainView* view = Fly(0);
    auto* gun = Child(*view, "Gun")->GetComponent<GunLaunchButton>();
    auto* missle = Child(*view, "Missle")->GetComponent<MissleLaunchButton>();
    Kill(Player());
    Frames(1);
    ASSERT_EQ(Core().Entities().Get<PlayerCombatAircraft>(), nullptr);
    // Taken after the kill as a baseline, so shots already in the scene do not matter, only new
    // ones.
    size_t shots = scene().FindObjectsOfType<Bullet>().size() + scene().FindObjectsOfType<Missle>().size();
    // Called directly and not through a tap, so the handlers run whatever state the buttons are
    // in.
    gun->Launch();
    missle->Launch();
    Frames(3);
    gun->StopLaunch();
    EXPECT_EQ(scene().FindObjectsOfType<Bullet>().size() + scene().FindObjectsOfType<Missle>().size(), shots);
}
