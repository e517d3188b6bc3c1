#pragma once
#include <SDL.h>

#include <cstdint>

#include "engine/platform/Haptics.h"

namespace engine {

// Vibration through SDL: the rumble of the first game controller that has one, else the first
// haptic device that can rumble, else nothing at all. Devices plugged in later are picked up.
class SdlHaptics : public Haptics {
public:
    SdlHaptics();
    ~SdlHaptics() override;
    SdlHaptics(const SdlHaptics&) = delete;

    // Device arrivals and departures (the backend passes every event on).
    void HandleEvent(const SDL_Event& event);
    bool HasDevice() const { return m_Controller || m_Haptic; }

    // Strength (0..1) and length of each kind of pulse.
    struct PulseShape {
        float strength;
        uint32_t milliseconds;
    };
    static PulseShape ShapeOf(HapticType type);

protected:
    void Play(HapticType type) override;

private:
    void Open();
    void Close();
    SDL_GameController* m_Controller = nullptr;
    SDL_Haptic* m_Haptic = nullptr;
    uint32_t m_Subsystems = 0;
};

} // namespace engine
