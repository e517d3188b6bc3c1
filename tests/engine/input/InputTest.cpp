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
    input.BeginFrame();
    EXPECT_FALSE(input.KeyStickChanged()) << "held, unchanged";
    input.SetKey(Key::D, false);
    EXPECT_TRUE(input.KeyStickChanged());
}

TEST(InputKeyStick, LosingFocusLetsGoOfHeldKeysWithTheirReleases) {
    Input input;
    input.SetKey(Key::Up, true);
    input.SetKey(Key::Space, true);
    input.BeginFrame();
    input.ReleaseAll();
    EXPECT_EQ(input.KeyStick(), Vector2(0, 0));
    EXPECT_FALSE(input.GetKey(Key::Space));
    EXPECT_TRUE(input.GetKeyUp(Key::Space)) << "the gun stops as if the key had been released";
    EXPECT_TRUE(input.KeyStickChanged());
}
