/*
 * Plays one clip on one voice and follows it until its length has passed. Play stops the previous
 * voice, then notes the start time and what it sent; LateUpdate compares against those each time
 * it runs.
 */
#include "engine/audio/AudioSource.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"

namespace engine {

float AudioSource::CurrentPan() const {
    if (spatialBlend <= 0 || !HasGameObject()) return 0;
    AudioListener* listener = AudioListener::Current();
    if (!listener) return 0;
    return listener->PanOf(transform().position()) * math::Clamp01(spatialBlend);
}

void AudioSource::Play() {
    Stop();
    AudioClip* c = clip.get();
    if (!c) {
        Log::Error("AudioSource on '" + (HasGameObject() ? gameObject().name : std::string("?")) +
                   "' has no clip to play");
        return;
    }
    m_SentVolume = math::Clamp01(volume);
    m_SentPan = CurrentPan();
    m_Voice = Engine::Current().audio().Play(*c, m_SentVolume, m_SentPan);
    m_Playing = true;
    m_StartedAt = Engine::Current().clock().time;
    m_Length = c->length();
}

void AudioSource::Stop() {
    // Stop is also called on destruction, when there may be no current engine.
    if (m_Voice != Audio::NoVoice && Engine::HasCurrent()) Engine::Current().audio().Stop(m_Voice);
    m_Voice = Audio::NoVoice;
    m_Playing = false;
}

float AudioSource::time() const {
    return m_Playing ? Engine::Current().clock().time - m_StartedAt : 0.0f;
}

bool AudioSource::isPlaying() const {
    return m_Playing && time() < m_Length;
}

void AudioSource::LateUpdate() {
    if (m_Voice == Audio::NoVoice) return;
    // The clip has run its length, so the voice is forgotten without a call to the backend.
    if (!isPlaying()) {
        m_Voice = Audio::NoVoice;
        m_Playing = false;
        return;
    }
    // Only real changes reach the backend: most sounds never move across the listener's ears.
    float v = math::Clamp01(volume);
    float p = CurrentPan();
    // The comparison is with the last values sent, so slow drift adds up: from 0.5, a volume of
    // 0.504 is held back and 0.506 goes out.
    if (std::abs(v - m_SentVolume) > 0.005f || std::abs(p - m_SentPan) > 0.01f) {
        m_SentVolume = v;
        m_SentPan = p;
        Engine::Current().audio().SetVoice(m_Voice, v, p);
    }
}

void AudioSource::OnDisable() {
    Stop();
}
void AudioSource::OnDestroy() {
    Stop();
}

void AudioSource::Reflect(Reflector& r) {
    if (r.RefsOnly()) return; // the clip is an asset, never a part of a hierarchy
    r.Field("clip", clip);
    r.Field("volume", volume);
    r.Field("spatialBlend", spatialBlend);
}

} // namespace engine
