#pragma once
#include <cstdint>
#include <memory>

namespace engine {

class AudioClip;

// A sound made while it plays (an engine's roar that follows the throttle): the backend asks it for
// each block of mono samples, on the audio thread, so whatever it reads from the game must be atomic.
class AudioGenerator {
public:
    virtual ~AudioGenerator() = default;
    // Fills `out` with `frames` samples in -1..1 at `rate` Hz.
    virtual void Render(float* out, int frames, int rate) = 0;
};

// Plays clips once, each on a voice of its own that can be adjusted or stopped while it lasts.
// This base is the silent backend (headless runs, or no sound card): it hands out voices and
// counts plays, and nothing reaches a speaker. SdlAudio plays through SDL_mixer.
class Audio {
public:
    using Voice = uint32_t;
    static constexpr Voice NoVoice = 0;

    virtual ~Audio() = default;

    // Starts `clip` once at `volume` (0..1) and stereo `pan` (-1 left .. 1 right). NoVoice when
    // nothing could start.
    Voice Play(const AudioClip& clip, float volume = 1.0f, float pan = 0.0f);
    void PlayOneShot(const AudioClip& clip, float volume = 1.0f) { Play(clip, volume); }
    // Plays `clip` over and over until stopped (music).
    Voice PlayLoop(const AudioClip& clip, float volume = 1.0f, float pan = 0.0f);
    // Plays what `generator` makes until stopped; the backend keeps it alive while it sounds.
    Voice PlayGenerator(std::shared_ptr<AudioGenerator> generator, float volume = 1.0f, float pan = 0.0f);
    // Adjusts a voice; one that has ended (or never started) is ignored.
    void SetVoice(Voice voice, float volume, float pan);
    void Stop(Voice voice) {
        if (voice != NoVoice) StopVoice(voice);
    }

    // The listener's global volume, 0..1, over every voice.
    void SetListenerVolume(float volume);
    float ListenerVolume() const { return m_Volume; }
    // Silences every voice without touching the listener's volume (a full-screen ad over the game);
    // unmuting brings the listener's volume back.
    void SetMuted(bool muted);
    bool Muted() const { return m_Muted; }

    // Whether sound can reach a speaker.
    virtual bool IsAudible() const { return false; }

    int playCount = 0;

protected:
    // What a backend does; volume and pan arrive clamped.
    virtual Voice StartVoice(const AudioClip& clip, float volume, float pan);
    virtual Voice StartLoop(const AudioClip& clip, float volume, float pan) { return StartVoice(clip, volume, pan); }
    virtual Voice StartGenerator(std::shared_ptr<AudioGenerator> generator, float volume, float pan);
    virtual void AdjustVoice(Voice /*voice*/, float /*volume*/, float /*pan*/) {}
    virtual void StopVoice(Voice /*voice*/) {}
    virtual void ApplyListenerVolume(float /*volume*/) {}

private:
    float m_Volume = 1.0f;
    bool m_Muted = false;
    Voice m_LastVoice = NoVoice;
};

} // namespace engine
