#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

// A sound: mono 16-bit samples at `sampleRate`. Headless runs keep the length only.
struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<short> samples;
    float length = 0; // seconds
};

// Plays one-shot clips. Backends: silent (headless, or no sound card) and SDL_mixer.
class Audio {
public:
    virtual ~Audio() = default;
    virtual void PlayOneShot(const AudioClip& clip, float volume = 1.0f) { (void)clip, (void)volume; ++playCount; }
    // The listener's global volume, 0..1.
    virtual void SetListenerVolume(float v) { m_Volume = v; }
    float ListenerVolume() const { return m_Volume; }
    int playCount = 0;

protected:
    float m_Volume = 1.0f;
};

} // namespace engine
