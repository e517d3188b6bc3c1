/*
 * Finds one device that can rumble and plays pulses on it. Open does the search, on construction,
 * on arrivals and after the held controller is removed; it stops at the first match, so at most
 * one of m_Controller and m_Haptic is set.
 */
#include "engine/platform/sdl/SdlHaptics.h"

#include "engine/core/Log.h"

namespace engine {

SdlHaptics::SdlHaptics() {
    // Only subsystems that started are recorded, so the destructor quits exactly those.
    for (uint32_t sub : {SDL_INIT_GAMECONTROLLER, SDL_INIT_HAPTIC})
        if (SDL_InitSubSystem(sub) == 0) m_Subsystems |= sub;
    Open();
}

SdlHaptics::~SdlHaptics() {
    Close();
    if (m_Subsystems) SDL_QuitSubSystem(m_Subsystems);
}

SdlHaptics::PulseShape SdlHaptics::ShapeOf(HapticType type) {
    switch (type) {
    case HapticType::Selection: return {0.2f, 12};
    case HapticType::Light: return {0.35f, 25};
    case HapticType::Medium: return {0.6f, 40};
    case HapticType::Heavy: return {1.0f, 70};
    }
    return {0.5f, 30};
}

void SdlHaptics::Open() {
    // A device in use is kept: a controller plugged in later does not replace a haptic device.
    if (HasDevice()) return;
    if (m_Subsystems & SDL_INIT_GAMECONTROLLER)
        for (int i = 0; i < SDL_NumJoysticks() && !m_Controller; ++i) {
            if (!SDL_IsGameController(i)) continue;
            SDL_GameController* c = SDL_GameControllerOpen(i);
            if (c && SDL_GameControllerHasRumble(c)) m_Controller = c;
            else if (c) SDL_GameControllerClose(c);
        }
    if (!m_Controller && (m_Subsystems & SDL_INIT_HAPTIC))
        for (int i = 0; i < SDL_NumHaptics() && !m_Haptic; ++i) {
            SDL_Haptic* h = SDL_HapticOpen(i);
            if (h && SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) m_Haptic = h;
            else if (h) SDL_HapticClose(h);
        }
    if (HasDevice()) Log::Info(m_Controller ? "vibration: game controller rumble" : "vibration: haptic device");
}

void SdlHaptics::Close() {
    if (m_Controller) SDL_GameControllerClose(m_Controller);
    if (m_Haptic) SDL_HapticClose(m_Haptic);
    m_Controller = nullptr;
    m_Haptic = nullptr;
}

void SdlHaptics::HandleEvent(const SDL_Event& e) {
    if (e.type == SDL_CONTROLLERDEVICEADDED || e.type == SDL_JOYDEVICEADDED) {
        Open();
    } else if (e.type == SDL_CONTROLLERDEVICEREMOVED && m_Controller) {
        SDL_Joystick* j = SDL_GameControllerGetJoystick(m_Controller);
        // On removal `which` is an instance id, so another pad's departure changes nothing. If it
        // was ours, the search starts again for a replacement.
        if (j && SDL_JoystickInstanceID(j) == e.cdevice.which) {
            Close();
            Open();
        }
    }
}

void SdlHaptics::Play(HapticType type) {
    PulseShape s = ShapeOf(type);
    if (m_Controller) {
        // Scales 0..1 to SDL's 16-bit motor level: a Light pulse at 0.35 gives 22937, sent to both
        // motors.
        auto level = static_cast<Uint16>(s.strength * 0xffff);
        SDL_GameControllerRumble(m_Controller, level, level, s.milliseconds);
    } else if (m_Haptic) {
        SDL_HapticRumblePlay(m_Haptic, s.strength, s.milliseconds);
    }
}

} // namespace engine
