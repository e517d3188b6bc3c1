#pragma once

namespace engine {

enum class HapticType { Selection, Light, Medium, Heavy };

// Vibration pulses behind one global switch. The headless backend only counts them.
class Haptics {
public:
    virtual ~Haptics() = default;
    bool enabled = true;
    void Pulse(HapticType type) {
        lastPulse = type;
        ++pulseCount;
        if (enabled) Play(type);
    }
    HapticType lastPulse = HapticType::Selection;
    int pulseCount = 0;

protected:
    virtual void Play(HapticType) {}
};

} // namespace engine
