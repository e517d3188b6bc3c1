/*
 * These tests drive an Input object by hand, setting keys, pad buttons and a raw stick, and check
 * what it derives from them. Two directional sticks are covered, one built from held keys and one
 * from the pad, along with the press, release and change reports. Those reports belong to a frame:
 * BeginFrame starts a new one, and whatever is set afterwards counts as news of that frame. Held
 * state carries over from frame to frame until it is released singly or through ReleaseAll or
 * ReleasePad.
 */
#include <gtest/gtest.h>

#include <initializer_list>

#include "engine/input/Input.h"

using engine::Input;
using engine::Key;
using engine::Vector2;

TEST(InputKeyStick, ArrowsAndWasdMakeAWorldStickOfLengthOne) {
    struct Case {
        std::initializer_list<Key> held;
        Vector2 stick;
    };
    // One over the square root of two: (d, d) has length 1, so a diagonal is no faster than a
    // straight direction.
    const float d = 0.70710678f;
    const Case cases[] = {
        {{}, {0, 0}},
        {{Key::Right}, {1, 0}},
        {{Key::A}, {-1, 0}},
        {{Key::W}, {0, 1}},
        {{Key::Down}, {0, -1}},
        {{Key::Up, Key::D}, {d, d}},
        {{Key::Left, Key::S}, {-d, -d}},
        {{Key::Left, Key::Right}, {0, 0}},   // opposite keys cancel
        {{Key::Left, Key::A}, {-1, 0}},      // the same direction twice is not stronger
        {{Key::W, Key::S, Key::D}, {1, 0}},
        {{Key::Space}, {0, 0}},
    };
    for (const Case& c : cases) {
        // A fresh Input for each case, so no key stays held from the case before.
        Input input;
        for (Key k : c.held) input.SetKey(k, true);
        Vector2 s = input.KeyStick();
        EXPECT_NEAR(s.x, c.stick.x, 1e-5f) << c.held.size();
        EXPECT_NEAR(s.y, c.stick.y, 1e-5f) << c.held.size();
    }
}

TEST(InputKeyStick, ChangesAreReportedInTheFrameOfThePressAndOfTheRelease) {
    Input input;
    input.BeginFrame();
    input.SetKey(Key::Space, true);
    EXPECT_FALSE(input.KeyStickChanged()) << "not a stick key";
    input.SetKey(Key::D, true);
    EXPECT_TRUE(input.KeyStickChanged());
    // Starting a frame drops the change report but keeps D held, which is why the next check is
    // false without any release.
    input.BeginFrame();
    EXPECT_FALSE(input.KeyStickChanged()) << "held, unchanged";
    input.SetKey(Key::D, false);
    EXPECT_TRUE(input.KeyStickChanged());
}

TEST(InputKeyStick, LosingFocusLetsGoOfHeldKeysWithTheirReleases) {
    Input input;
    input.SetKey(Key::Up, true);
    input.SetKey(Key::Space, true);
    // The presses are put in an earlier frame, so the reports checked below can only come from
    // ReleaseAll.
    input.BeginFrame();
    input.ReleaseAll();
    EXPECT_EQ(input.KeyStick(), Vector2(0, 0));
    EXPECT_FALSE(input.GetKey(Key::Space));
    EXPECT_TRUE(input.GetKeyUp(Key::Space)) << "the gun stops as if the key had been released";
    EXPECT_TRUE(input.KeyStickChanged());
}

TEST(InputPad, TheLeftStickHasADeadZoneAndGrowsSmoothlyToOneBeyondIt) {
    using engine::PadButton;
    struct Case {
        Vector2 raw, stick;
    };
    const float d = 0.70710678f;
    // The dead zone has radius 0.2 and the rest is stretched to 0..1: a length of 0.6 gives (0.6 -
    // 0.2) / (1 - 0.2) = 0.5. It acts on the stick's length, not on each axis, as the last case
    // shows: its axes are about 0.42 each, yet the result has length 0.5 in the same direction.
    const Case cases[] = {
        {{0, 0}, {0, 0}},
        {{0.15f, -0.1f}, {0, 0}},   // a stick that does not quite centre
        {{0.2f, 0}, {0, 0}},        // the edge of the dead zone is still rest
        {{0.6f, 0}, {0.5f, 0}},     // halfway between the dead zone and full
        {{0, -1}, {0, -1}},
        {{1, 1}, {d, d}},           // a square stick's corner stays inside the unit circle
        {{-0.6f * d, 0.6f * d}, {-0.5f * d, 0.5f * d}},
    };
    for (const Case& c : cases) {
        Input in;
        in.SetPadStick(c.raw);
        EXPECT_NEAR(in.PadStick().x, c.stick.x, 1e-5) << c.raw.x << "," << c.raw.y;
        EXPECT_NEAR(in.PadStick().y, c.stick.y, 1e-5) << c.raw.x << "," << c.raw.y;
    }
}

TEST(InputPad, ButtonsReportPressAndReleaseAndLosingThePadLetsGoOfThem) {
    using engine::PadButton;
    Input in;
    in.BeginFrame();
    in.SetPadButton(PadButton::A, true);
    in.SetPadButton(PadButton::RightTrigger, true);
    in.SetPadStick({1, 0});
    EXPECT_TRUE(in.GetPadButtonDown(PadButton::A));
    EXPECT_TRUE(in.GetPadButton(PadButton::A));
    // RightTrigger is not set again in this frame; it stays held and so still has a release to
    // report when the pad goes.
    in.BeginFrame();
    in.SetPadButton(PadButton::A, true); // repeated: not a new press
    EXPECT_FALSE(in.GetPadButtonDown(PadButton::A));
    EXPECT_TRUE(in.GetPadButton(PadButton::A));

    in.BeginFrame();
    in.ReleasePad();
    EXPECT_TRUE(in.GetPadButtonUp(PadButton::A));
    EXPECT_TRUE(in.GetPadButtonUp(PadButton::RightTrigger));
    EXPECT_FALSE(in.GetPadButton(PadButton::A));
    EXPECT_FALSE(in.GetPadButtonUp(PadButton::B)); // never held, never released
    EXPECT_EQ(in.PadStick(), Vector2(0));

    // Focus loss lets go of the pad with the keys.
    in.BeginFrame();
    in.SetPadButton(PadButton::Start, true);
    in.SetPadStick({0, 1});
    in.BeginFrame();
    in.ReleaseAll();
    EXPECT_TRUE(in.GetPadButtonUp(PadButton::Start));
    EXPECT_EQ(in.PadStick(), Vector2(0));
}

TEST(InputPad, ButtonsAreFoundByTheirNames) {
    using engine::PadButton;
    EXPECT_EQ(engine::PadButtonNamed("A"), PadButton::A);
    EXPECT_EQ(engine::PadButtonNamed("Start"), PadButton::Start);
    EXPECT_EQ(engine::PadButtonNamed("DpadRight"), PadButton::DpadRight);
    EXPECT_EQ(engine::PadButtonNamed("RightTrigger"), PadButton::RightTrigger);
    // Names are matched with their case, and Count stands for "no such button", so a caller has to
    // check for it before using the result as a button.
    EXPECT_EQ(engine::PadButtonNamed("a"), PadButton::Count);
    EXPECT_EQ(engine::PadButtonNamed(""), PadButton::Count);
}
