#pragma once
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

namespace engine {

// Plays a clip from where its scene object is. With `spatialBlend` above 0 the sound is panned
// toward the side the object is on, seen from the listener, and the pan follows the object while
// it plays. Deactivating or destroying the source stops its sound.
class AudioSource : public Component {
    SKY_TYPE(AudioSource, Component)
    SKY_RECYCLABLE(AudioSource)
public:
    AudioSource() = default;
    // A copy gets the authored settings, never the original's playing sound.
    AudioSource(const AudioSource& o)
        : Component(o), clip(o.clip), volume(o.volume), spatialBlend(o.spatialBlend) {}
    // Only a source that was never played is assigned from (a template), so nothing sounding is copied.
    AudioSource& operator=(const AudioSource&) = default;

    Ref<AudioClip> clip;
    float volume = 1.0f;
    float spatialBlend = 0.0f; // 0: the same in both ears, 1: fully panned by position

    // Starts `clip` from its beginning (stopping what this source was playing).
    void Play();
    void Stop();
    // True from Play until the clip's length has passed in game time, or Stop.
    bool isPlaying() const;
    // Seconds of game time since Play.
    float time() const;
    Audio::Voice voice() const { return m_Voice; }

    // After the frame's updates, so the pan follows wherever the object was moved to this frame.
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Reflect(Reflector& r) override;

private:
    float CurrentPan() const;

    Audio::Voice m_Voice = Audio::NoVoice;
    bool m_Playing = false;
    float m_StartedAt = 0;
    float m_Length = 0;
    float m_SentVolume = 0;
    float m_SentPan = 0;
};

} // namespace engine
