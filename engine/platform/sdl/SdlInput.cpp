#include "engine/platform/sdl/SdlInput.h"

namespace engine {

void SdlInput::SetWindowSize(Vector2 windowSize, Vector2 drawableSize) {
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
        Vector2 pos{e.tfinger.x * m_Drawable.x, (1.0f - e.tfinger.y) * m_Drawable.y};
        if (e.type == SDL_FINGERDOWN) {
            if (m_Active == Source::Mouse) return true;
            int slot = FingerSlot(e.tfinger.fingerId, true);
            if (slot < 0) return true;
            m_Active = Source::Touch;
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
            m_FingerUsed[slot] = false;
            bool any = false;
            for (bool used : m_FingerUsed) any = any || used;
            if (!any) m_Active = Source::None;
        }
        return true;
    }
    default: return false;
    }
}

} // namespace engine
