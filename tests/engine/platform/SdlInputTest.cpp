/*
 * Feeds hand-built SDL events to SdlInput and checks the engine input state that results. Small
 * helpers fill in mouse, finger, key and controller events, and the fixture's Feed passes them on
 * without a window or an event queue. The tests cover key and button mapping, pointer coordinates
 * and slots, duplicates between mouse and touch, stick and trigger shaping, and release on
 * unplugging. BeginFrame separates frames wherever a test looks at what was pressed, released or
 * pointed at in a single one. The last test goes through SDL itself with a virtual controller.
 */
#include <gtest/gtest.h>

#include "engine/platform/sdl/SdlInput.h"

using namespace engine;

namespace {
// Motion and button events live in different members of SDL's event union, so the type decides
// which one is filled. Passing SDL_TOUCH_MOUSEID as which marks the event as made by SDL from a
// touch.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

// Finger positions are fractions of the window from its top left corner, not pixels. Passing
// SDL_MOUSE_TOUCHID as touch marks the event as made by SDL from the mouse.
SDL_Event Finger(Uint32 type, float x, float y, SDL_FingerID finger = 7, SDL_TouchID touch = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event KeyEvent(Uint32 type, SDL_Scancode code) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    return e;
}
} // namespace

class SdlInputTest : public ::testing::Test {
protected:
    // Window and drawable have the same size here, so one window point is one pixel unless a test
    // sets another ratio.
    void SetUp() override { sdl.SetWindowSize({100, 200}, {100, 200}); }
    void Feed(const SDL_Event& e) { sdl.Handle(e, input); }
    SdlInput sdl;
    Input input;
};

TEST_F(SdlInputTest, KeysAreMappedByPositionIncludingTheStickKeys) {
    struct Case {
        SDL_Scancode code;
        Key key;
    } cases[] = {{SDL_SCANCODE_W, Key::W},         {SDL_SCANCODE_A, Key::A},       {SDL_SCANCODE_S, Key::S},
                 {SDL_SCANCODE_D, Key::D},         {SDL_SCANCODE_LEFT, Key::Left}, {SDL_SCANCODE_RIGHT, Key::Right},
                 {SDL_SCANCODE_UP, Key::Up},       {SDL_SCANCODE_DOWN, Key::Down}, {SDL_SCANCODE_SPACE, Key::Space},
                 {SDL_SCANCODE_LALT, Key::LeftAlt}, {SDL_SCANCODE_AC_BACK, Key::Escape}};
    for (const Case& c : cases) EXPECT_EQ(SdlInput::KeyFor(c.code), c.key) << SDL_GetScancodeName(c.code);
    // A key the engine has no use for maps to Unknown.
    EXPECT_EQ(SdlInput::KeyFor(SDL_SCANCODE_F1), Key::Unknown);

    Feed(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_SPACE));
    EXPECT_TRUE(input.GetKeyDown(Key::Space));
    // Starts a new frame with the key still held: the press from the last frame is over, and the
    // repeat below must not count as another.
    input.BeginFrame();
    Feed(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_SPACE)); // key repeat
    EXPECT_TRUE(input.GetKey(Key::Space));
    EXPECT_FALSE(input.GetKeyDown(Key::Space)) << "a held key is pressed once";
    Feed(KeyEvent(SDL_KEYUP, SDL_SCANCODE_SPACE));
    EXPECT_TRUE(input.GetKeyUp(Key::Space));
    EXPECT_FALSE(input.GetKey(Key::Space));
}

TEST_F(SdlInputTest, MouseDragsArePointersFromTheBottomLeftInDrawablePixels) {
    sdl.SetWindowSize({100, 200}, {200, 400}); // a high-DPI window: two pixels per point
    Feed(Mouse(SDL_MOUSEMOTION, 5, 5)); // hovering is no pointer
    Feed(Mouse(SDL_MOUSEBUTTONDOWN, 10, 20));
    Feed(Mouse(SDL_MOUSEMOTION, 30, 40));
    Feed(Mouse(SDL_MOUSEBUTTONUP, 50, 190));
    const auto& p = input.Pointers();
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0].phase, PointerPhase::Down);
    EXPECT_EQ(p[0].id, 0);
    // Scaled by two, (10, 20) becomes (20, 40), and measured from the bottom of 400 rows y is 400
    // - 40 = 360.
    EXPECT_EQ(p[0].position, Vector2(20, 360));
    EXPECT_EQ(p[1].phase, PointerPhase::Move);
    EXPECT_EQ(p[1].position, Vector2(60, 320));
    EXPECT_EQ(p[2].phase, PointerPhase::Up);
    // The release at (50, 190) scales to (100, 380), which is 20 pixels above the bottom.
    EXPECT_EQ(p[2].position, Vector2(100, 20));
}

TEST_F(SdlInputTest, SynthesisedDuplicatesAndTheOtherSourceAreIgnored) {
    // A click that SDL also reports as a touch gives one pointer stream.
    Feed(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10));
    Feed(Finger(SDL_FINGERDOWN, 0.1f, 0.05f, 0, SDL_MOUSE_TOUCHID));
    Feed(Finger(SDL_FINGERDOWN, 0.5f, 0.5f, 3)); // a real finger while the mouse is down
    Feed(Mouse(SDL_MOUSEBUTTONUP, 10, 10));
    Feed(Finger(SDL_FINGERUP, 0.1f, 0.05f, 0, SDL_MOUSE_TOUCHID));
    Feed(Finger(SDL_FINGERUP, 0.5f, 0.5f, 3));
    // Six events went in and only the real mouse's press and release came out, both with the
    // mouse's id 0.
    ASSERT_EQ(input.Pointers().size(), 2u);
    EXPECT_EQ(input.Pointers()[0].id, 0);
    EXPECT_EQ(input.Pointers()[1].id, 0);
    input.BeginFrame();

    // A touch that SDL also reports as a click: the touch alone.
    Feed(Finger(SDL_FINGERDOWN, 0.25f, 0.25f));
    Feed(Mouse(SDL_MOUSEBUTTONDOWN, 25, 50, SDL_TOUCH_MOUSEID));
    Feed(Mouse(SDL_MOUSEBUTTONDOWN, 60, 60)); // a real mouse while a finger is down
    Feed(Finger(SDL_FINGERMOTION, 0.5f, 0.25f));
    Feed(Mouse(SDL_MOUSEMOTION, 50, 50, SDL_TOUCH_MOUSEID));
    Feed(Finger(SDL_FINGERUP, 0.5f, 0.25f));
    Feed(Mouse(SDL_MOUSEBUTTONUP, 50, 50, SDL_TOUCH_MOUSEID));
    const auto& p = input.Pointers();
    // Only the finger's down, move and up are left of the seven events; both the synthesised
    // clicks and the real mouse press are dropped.
    ASSERT_EQ(p.size(), 3u);
    for (auto& e : p) EXPECT_EQ(e.id, 1) << "the first finger's slot";
    // A quarter of 100 by 200 is (25, 50) from the top left, so y from the bottom is 200 - 50 =
    // 150.
    EXPECT_EQ(p[0].position, Vector2(25, 150));
    EXPECT_EQ(p[1].phase, PointerPhase::Move);
    EXPECT_EQ(p[2].phase, PointerPhase::Up);
    input.BeginFrame();

    // Once every finger is up the mouse may take over again.
    Feed(Mouse(SDL_MOUSEBUTTONDOWN, 60, 60));
    // The real press that was ignored during the touch left nothing behind to block this one.
    ASSERT_EQ(input.Pointers().size(), 1u);
    EXPECT_EQ(input.Pointers()[0].id, 0);
}

TEST_F(SdlInputTest, FingersKeepTheirSlotsWhileDown) {
    Feed(Finger(SDL_FINGERDOWN, 0.1f, 0.1f, 100));
    Feed(Finger(SDL_FINGERDOWN, 0.9f, 0.9f, 200));
    Feed(Finger(SDL_FINGERUP, 0.1f, 0.1f, 100));
    Feed(Finger(SDL_FINGERDOWN, 0.5f, 0.5f, 300)); // takes the freed first slot
    Feed(Finger(SDL_FINGERMOTION, 0.8f, 0.8f, 200));
    Feed(Finger(SDL_FINGERMOTION, 0.8f, 0.8f, 999)); // never went down
    const auto& p = input.Pointers();
    // Six events give five pointers, because a move of a finger that is not down is dropped.
    ASSERT_EQ(p.size(), 5u);
    EXPECT_EQ(p[0].id, 1);
    EXPECT_EQ(p[1].id, 2);
    EXPECT_EQ(p[2].id, 1);
    EXPECT_EQ(p[3].id, 1);
    // Finger 200 keeps slot 2 although slot 1 was freed and taken by finger 300 in the meantime.
    EXPECT_EQ(p[4].id, 2);
}

namespace {
SDL_Event PadButtonEvent(Uint32 type, SDL_GameControllerButton button) {
    SDL_Event e{};
    e.type = type;
    // The pad helpers share controller id 1, which the unplugging test uses again to say which pad
    // went away.
    e.cbutton.which = 1;
    e.cbutton.button = static_cast<Uint8>(button);
    return e;
}

SDL_Event PadAxis(SDL_GameControllerAxis axis, float value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = 1;
    e.caxis.axis = static_cast<Uint8>(axis);
    // The factor makes 1.0 and -1.0 come out as 32767 and -32767, so SDL's lowest value, -32768,
    // cannot be made with this helper.
    e.caxis.value = static_cast<Sint16>(value * 32767);
    return e;
}
} // namespace

TEST_F(SdlInputTest, ControllerButtonsAreTheEnginesPadButtons) {
    struct Case {
        SDL_GameControllerButton sdl;
        PadButton pad;
    } cases[] = {{SDL_CONTROLLER_BUTTON_A, PadButton::A},         {SDL_CONTROLLER_BUTTON_B, PadButton::B},
                 {SDL_CONTROLLER_BUTTON_Y, PadButton::Y},         {SDL_CONTROLLER_BUTTON_START, PadButton::Start},
                 {SDL_CONTROLLER_BUTTON_DPAD_UP, PadButton::DpadUp}, {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PadButton::LeftShoulder}};
    for (const Case& c : cases) {
        // A fresh frame before each event makes sure that the press or release seen is the one
        // just fed, not one left from the event before.
        input.BeginFrame();
        Feed(PadButtonEvent(SDL_CONTROLLERBUTTONDOWN, c.sdl));
        EXPECT_TRUE(input.GetPadButtonDown(c.pad)) << static_cast<int>(c.sdl);
        input.BeginFrame();
        Feed(PadButtonEvent(SDL_CONTROLLERBUTTONUP, c.sdl));
        EXPECT_TRUE(input.GetPadButtonUp(c.pad)) << static_cast<int>(c.sdl);
    }
    // Count doubles as the answer for a controller button the engine does not map.
    EXPECT_EQ(SdlInput::PadButtonFor(SDL_CONTROLLER_BUTTON_GUIDE), PadButton::Count);
}

TEST_F(SdlInputTest, TheLeftStickPointsUpWhenPushedAwayAndOtherSticksAreIgnored) {
    Feed(PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 1.0f));
    Feed(PadAxis(SDL_CONTROLLER_AXIS_LEFTY, -1.0f)); // SDL: pushed away is negative
    Feed(PadAxis(SDL_CONTROLLER_AXIS_RIGHTX, -1.0f));
    // Both axes at full deflection make a vector of length 1.414, which is cut to unit length: 1 /
    // 1.414 = 0.7071 on each axis. Had the right stick been let in, x would not come out like
    // this.
    const float d = 0.70710678f;
    EXPECT_NEAR(input.PadStick().x, d, 1e-4);
    EXPECT_NEAR(input.PadStick().y, d, 1e-4);
    // The most negative value SDL reports is a little beyond -1: still a unit stick.
    SDL_Event full = PadAxis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    // Written straight into the event because the helper stops at -32767.
    full.caxis.value = -32768;
    // Brings x back to the centre first; otherwise the stick would still point diagonally and y
    // would stay near 0.7071.
    Feed(PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 0));
    Feed(full);
    EXPECT_NEAR(input.PadStick().y, 1.0f, 1e-4);
}

TEST_F(SdlInputTest, TriggersPressPastHalfWayAndLetGoOnlyBelowAThird) {
    // The same range of pulls gives different answers depending on the state before: 0.45 on the
    // way up does not press, while 0.4 after 0.6 still holds. Only 0.25 lets go.
    struct Step {
        float pull;
        bool held;
    } steps[] = {{0.2f, false}, {0.45f, false}, {0.6f, true}, {0.4f, true}, {0.55f, true}, {0.25f, false}, {0.0f, false}};
    int presses = 0;
    for (const Step& s : steps) {
        input.BeginFrame();
        Feed(PadAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, s.pull));
        EXPECT_EQ(input.GetPadButton(PadButton::RightTrigger), s.held) << s.pull;
        // Adds one for each frame that reports a new press. Going from 0.4 back to 0.55 must not
        // add another, since the trigger was not released in between.
        presses += input.GetPadButtonDown(PadButton::RightTrigger);
    }
    EXPECT_EQ(presses, 1); // no burst while it hovers around the middle
    EXPECT_FALSE(input.GetPadButton(PadButton::LeftTrigger));
}

TEST_F(SdlInputTest, APulledOutControllerLetsGoOfWhatItHeld) {
    Feed(PadButtonEvent(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A));
    Feed(PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 1.0f));
    Feed(PadAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1.0f));
    ASSERT_TRUE(input.GetPadButton(PadButton::A));
    // Puts the removal in a frame of its own, so that the release it causes is told apart from the
    // presses above.
    input.BeginFrame();
    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    // Has to be the id the pad helpers use, or the removal would concern a controller that holds
    // nothing.
    removed.cdevice.which = 1;
    Feed(removed);
    EXPECT_TRUE(input.GetPadButtonUp(PadButton::A));
    EXPECT_FALSE(input.GetPadButton(PadButton::RightTrigger));
    EXPECT_EQ(input.PadStick(), Vector2(0));
    // A stick moved on another pad starts from the centre, not from the lost pad's last reading.
    Feed(PadAxis(SDL_CONTROLLER_AXIS_LEFTY, -1.0f));
    // A leftover x of 1 from the lost pad would turn this push into a diagonal with 0.7071 on both
    // axes.
    EXPECT_NEAR(input.PadStick().x, 0.0f, 1e-5);
    EXPECT_NEAR(input.PadStick().y, 1.0f, 1e-5);
}

// A virtual controller plugged in and out through SDL itself: what a real hot-plug delivers.
TEST(SdlInputHotPlug, AControllerPluggedInIsOpenedFeedsThePadAndIsClosedWhenPulledOut) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    SdlInput sdl;
    Input input;
    // Has SDL read the devices, the virtual one included, and turn changes into events, then hands
    // over the queue until it is empty.
    auto pump = [&] {
        SDL_GameControllerUpdate();
        SDL_PumpEvents();
        SDL_Event e;
        while (SDL_PollEvent(&e)) sdl.Handle(e, input);
    };
    pump();
    // Controllers really attached to the machine were reported in the pump above, so the later
    // counts are taken relative to this number.
    const int before = sdl.OpenControllers();
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Skyace test pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    // The calls that set virtual buttons and axes need a joystick handle, so the test opens its
    // own beside the one SdlInput opens.
    SDL_Joystick* device = SDL_JoystickOpen(index);
    ASSERT_NE(device, nullptr) << SDL_GetError();
    pump();
    EXPECT_EQ(sdl.OpenControllers(), before + 1);
    EXPECT_EQ(input.padsConnected, before + 1);

    input.BeginFrame();
    SDL_JoystickSetVirtualButton(device, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualAxis(device, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    pump();
    EXPECT_TRUE(input.GetPadButtonDown(PadButton::A));
    EXPECT_NEAR(input.PadStick().x, 1.0f, 1e-3);

    input.BeginFrame();
    // The test's handle is given back before the device is detached; SdlInput gives up its own
    // when the removal event arrives.
    SDL_JoystickClose(device);
    ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
    pump();
    EXPECT_EQ(sdl.OpenControllers(), before);
    EXPECT_TRUE(input.GetPadButtonUp(PadButton::A));
    EXPECT_EQ(input.PadStick(), Vector2(0));
    // Any real controllers are still open here and have to be closed before the subsystem that
    // owns them shuts down.
    sdl.CloseControllers();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}
