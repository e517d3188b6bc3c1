/*
 * Translates SDL events into keys, pointers and pad state on the engine's Input, with Handle as
 * the way in. Mouse and touch compete for m_Active: the first to go down owns the pointers until
 * it is released, and the other is ignored meanwhile. Positions come out in drawable pixels with y
 * counted from the bottom, so SetWindowSize must be called before pointer events. Controllers stay
 * open in m_Controllers, and all of them feed one stick and one set of buttons.
 */
#include "engine/platform/sdl/SdlInput.h"

#include <algorithm>

namespace engine {

namespace {
// A trigger counts as pressed once pulled past half way and as let go below a third, so a finger
// resting on it near the threshold does not fire bursts.
constexpr float TriggerPress = 0.5f;
constexpr float TriggerRelease = 0.3f;

// The range is lopsided: -32768 would give slightly less than -1, so it is clamped; 32767 gives
// exactly 1.
float AxisValue(Sint16 v) { return std::max(-1.0f, static_cast<float>(v) / 32767.0f); }
} // namespace

SdlInput::~SdlInput() { CloseControllers(); }

void SdlInput::CloseControllers() {
    for (SDL_GameController* c : m_Controllers) SDL_GameControllerClose(c);
    m_Controllers.clear();
}

void SdlInput::SetWindowSize(Vector2 windowSize, Vector2 drawableSize) {
    // At least 1 each way, because Handle divides by the window size.
    m_Window = glm::max(windowSize, Vector2(1));
    m_Drawable = glm::max(drawableSize, Vector2(1));
}

Key SdlInput::KeyFor(SDL_Scancode code) {
    switch (code) {
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_LALT: return Key::LeftAlt;
    case SDL_SCANCODE_RALT: return Key::RightAlt;
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_AC_BACK: return Key::Escape; // the phone's back button
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return Key::Return;
    case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
    case SDL_SCANCODE_TAB: return Key::Tab;
    case SDL_SCANCODE_LEFT: return Key::Left;
    case SDL_SCANCODE_RIGHT: return Key::Right;
    case SDL_SCANCODE_UP: return Key::Up;
    case SDL_SCANCODE_DOWN: return Key::Down;
    // By position, so the stick keys sit under the same fingers on every layout.
    case SDL_SCANCODE_W: return Key::W;
    case SDL_SCANCODE_A: return Key::A;
    case SDL_SCANCODE_S: return Key::S;
    case SDL_SCANCODE_D: return Key::D;
    case SDL_SCANCODE_M: return Key::M;
    case SDL_SCANCODE_P: return Key::P;
    case SDL_SCANCODE_F12: return Key::F12;
    default: return Key::Unknown;
    }
}

// Buttons with no counterpart give Count, which HandleController takes as nothing to set.
PadButton SdlInput::PadButtonFor(SDL_GameControllerButton button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return PadButton::A;
    case SDL_CONTROLLER_BUTTON_B: return PadButton::B;
    case SDL_CONTROLLER_BUTTON_X: return PadButton::X;
    case SDL_CONTROLLER_BUTTON_Y: return PadButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
    case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::DpadRight;
    default: return PadButton::Count;
    }
}

void SdlInput::HandleTrigger(PadButton trigger, float pull, Input& input) {
    // Flips the button only when the pull crosses the threshold for its present state. A pull
    // rising to 0.4 leaves it up, 0.6 presses it, and falling back to 0.4 keeps it down until
    // below 0.3.
    if (input.GetPadButton(trigger) ? pull < TriggerRelease : pull > TriggerPress)
        input.SetPadButton(trigger, !input.GetPadButton(trigger));
}

void SdlInput::HandleController(const SDL_Event& e, Input& input) {
    switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
        // `which` is a device index here; a device already open (announced twice) is not opened again.
        if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
            // Opening an open controller again returns the same pointer with one more reference,
            // which is how a repeat is spotted here.
            if (std::find(m_Controllers.begin(), m_Controllers.end(), c) == m_Controllers.end())
                m_Controllers.push_back(c);
            else SDL_GameControllerClose(c); // drops the reference this open added
        }
        break;
    case SDL_CONTROLLERDEVICEREMOVED: {
        // `which` is an instance id. Whatever was held is let go: its releases will never come.
        std::erase_if(m_Controllers, [&](SDL_GameController* c) {
            if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) != e.cdevice.which) return false;
            SDL_GameControllerClose(c);
            return true;
        });
        // The pad state is shared, so one controller leaving also lets go of what another holds.
        input.ReleasePad();
        m_Stick = Vector2(0);
        break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        PadButton b = PadButtonFor(static_cast<SDL_GameControllerButton>(e.cbutton.button));
        if (b != PadButton::Count) input.SetPadButton(b, e.type == SDL_CONTROLLERBUTTONDOWN);
        break;
    }
    case SDL_CONTROLLERAXISMOTION: {
        const float v = AxisValue(e.caxis.value);
        switch (e.caxis.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: m_Stick.x = v; break;
        case SDL_CONTROLLER_AXIS_LEFTY: m_Stick.y = -v; break; // SDL's y grows downwards
        // Triggers arrive as axes but act as buttons, so they return before the stick is sent.
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: HandleTrigger(PadButton::LeftTrigger, v, input); return;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: HandleTrigger(PadButton::RightTrigger, v, input); return;
        default: return;
        }
        input.SetPadStick(m_Stick);
        break;
    }
    default: break;
    }
    input.padsConnected = static_cast<int>(m_Controllers.size());
}

// Gives each finger a small stable number for as long as it is down, since SDL's ids can be any
// value. Only a touch-down claims a free slot; -1 means an unknown finger, or no slot free.
int SdlInput::FingerSlot(SDL_FingerID finger, bool claim) {
    for (int i = 0; i < MaxFingers; ++i)
        if (m_FingerUsed[i] && m_Fingers[i] == finger) return i;
    if (!claim) return -1;
    for (int i = 0; i < MaxFingers; ++i)
        if (!m_FingerUsed[i]) {
            m_FingerUsed[i] = true;
            m_Fingers[i] = finger;
            return i;
        }
    return -1;
}

// Returns true for every event of the kinds listed, even one it ignores, so the backend does not
// look at it further.
bool SdlInput::Handle(const SDL_Event& e, Input& input) {
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        Key k = KeyFor(e.key.keysym.scancode);
        if (k != Key::Unknown) input.SetKey(k, e.type == SDL_KEYDOWN);
        return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION: {
        if ((e.type == SDL_MOUSEMOTION ? e.motion.which : e.button.which) == SDL_TOUCH_MOUSEID) return true;
        // Mouse positions come in window units from the top left. With an 800 by 600 window and a
        // 1600 by 1200 drawable, (100, 50) becomes (200, 1100), counted from the bottom.
        float sx = m_Drawable.x / m_Window.x, sy = m_Drawable.y / m_Window.y;
        int mx = e.type == SDL_MOUSEMOTION ? e.motion.x : e.button.x;
        int my = e.type == SDL_MOUSEMOTION ? e.motion.y : e.button.y;
        Vector2 pos{static_cast<float>(mx) * sx, m_Drawable.y - static_cast<float>(my) * sy};
        if (e.type == SDL_MOUSEMOTION) {
            // Only drags: a hovering mouse is not a pointer, as a finger in the air is not.
            if (m_Active == Source::Mouse) input.AddPointer({PointerPhase::Move, 0, pos});
            return true;
        }
        if (e.button.button != SDL_BUTTON_LEFT) return true;
        if (e.type == SDL_MOUSEBUTTONDOWN) {
            // One source at a time: a click during a touch is dropped, and its release too, since
            // m_Active never became Mouse.
            if (m_Active != Source::None) return true;
            m_Active = Source::Mouse;
            input.AddPointer({PointerPhase::Down, 0, pos});
        } else if (m_Active == Source::Mouse) {
            m_Active = Source::None;
            input.AddPointer({PointerPhase::Up, 0, pos});
        }
        return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;
        // Touches are already fractions of the window, so the drawable size alone scales them.
        Vector2 pos{e.tfinger.x * m_Drawable.x, (1.0f - e.tfinger.y) * m_Drawable.y};
        if (e.type == SDL_FINGERDOWN) {
            if (m_Active == Source::Mouse) return true;
            int slot = FingerSlot(e.tfinger.fingerId, true);
            // With every slot taken, the extra finger is ignored for its whole touch, as moves and
            // releases never claim a slot.
            if (slot < 0) return true;
            m_Active = Source::Touch;
            // Pointer 0 is the mouse, so fingers count from 1.
            input.AddPointer({PointerPhase::Down, 1 + slot, pos});
            return true;
        }
        if (m_Active != Source::Touch) return true;
        int slot = FingerSlot(e.tfinger.fingerId, false);
        if (slot < 0) return true;
        if (e.type == SDL_FINGERMOTION) {
            input.AddPointer({PointerPhase::Move, 1 + slot, pos});
        } else {
            input.AddPointer({PointerPhase::Up, 1 + slot, pos});
            // The slot is freed once the release is reported; the mouse can take over only when
            // the last finger is up.
            m_FingerUsed[slot] = false;
            bool any = false;
            for (bool used : m_FingerUsed) any = any || used;
            if (!any) m_Active = Source::None;
        }
        return true;
    }
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION: HandleController(e, input); return true;
    default: return false;
    }
}

} // namespace engine
