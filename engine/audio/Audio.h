#pragma once
#include <cstdint>

namespace engine {

class AudioClip;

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
    virtual void AdjustVoice(Voice /*voice*/, float /*volume*/, float /*pan*/) {}
    virtual void StopVoice(Voice /*voice*/) {}
    virtual void ApplyListenerVolume(float /*volume*/) {}

private:
    float m_Volume = 1.0f;
    bool m_Muted = false;
    Voice m_LastVoice = NoVoice;
};

} // namespace engine
