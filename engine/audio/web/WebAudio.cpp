/*
 * Plays clips through OpenAL on a fixed pool of sources created when the device opens. StartVoice
 * gets the clip's cached buffer, takes the first source that is not playing, sets it up and
 * records a new voice number in the table beside it. Adjusting and stopping look the source up by
 * that number and do nothing once the sound has ended. When the device or context cannot be had,
 * the caller gets the silent base backend instead.
 */
#include "engine/audio/web/WebAudio.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// As many voices as a dense battle needs at once; more are dropped, nobody misses one shot.
constexpr int Sources = 32;

// The distance stays 1 for each pan: 0.6 gives (0.6, 0, -0.8), with negative z in front of the
// listener. The clamp keeps the square root real.
void Place(ALuint source, float pan) {
    // On a unit circle around the listener: -1 hard left, 1 hard right, 0 straight ahead.
    float p = std::fmax(-1.0f, std::fmin(1.0f, pan));
    alSource3f(source, AL_POSITION, p, 0.0f, -std::sqrt(1.0f - p * p));
}
} // namespace

std::unique_ptr<WebAudio> WebAudio::Open() {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) return nullptr;
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    std::unique_ptr<WebAudio> audio(new WebAudio());
    audio->m_Device = device;
    audio->m_Context = context;
    audio->m_Sources.resize(Sources);
    alGenSources(Sources, audio->m_Sources.data());
    audio->m_SourceVoice.assign(Sources, NoVoice);
    for (ALuint s : audio->m_Sources) {
        // Relative positions are measured from the listener, so the pan holds wherever the
        // listener is. With no rolloff, distance does not change the loudness.
        alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcef(s, AL_ROLLOFF_FACTOR, 0.0f);
    }
    Log::Info("audio: opened through the browser's OpenAL");
    return audio;
}

WebAudio::~WebAudio() {
    // Sources go before buffers, since OpenAL refuses to delete a buffer still attached to a
    // source. The context is released before it is destroyed, and the device closes last.
    for (ALuint s : m_Sources) alSourceStop(s);
    alDeleteSources(static_cast<ALsizei>(m_Sources.size()), m_Sources.data());
    for (auto& [key, entry] : m_Buffers)
        if (entry.buffer) alDeleteBuffers(1, &entry.buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(m_Context));
    alcCloseDevice(static_cast<ALCdevice*>(m_Device));
}

// OpenAL copies the samples, so the buffer does not depend on the clip's memory. A result of 0
// stands for an empty or failed clip, and StartVoice then returns NoVoice.
unsigned WebAudio::BufferFor(const AudioClip& clip) {
    auto it = m_Buffers.find(clip.GetLife().get());
    if (it != m_Buffers.end()) return it->second.buffer;
    ALuint buffer = 0;
    const std::vector<int16_t>& samples = clip.Samples();
    if (!samples.empty()) {
        alGenBuffers(1, &buffer);
        alBufferData(buffer, AL_FORMAT_MONO16, samples.data(), static_cast<ALsizei>(samples.size() * 2), clip.frequency());
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &buffer);
            buffer = 0;
            Log::Error("audio: cannot prepare the clip '" + clip.name + "'");
        }
    }
    // A clip that cannot be prepared is remembered too, so it is not retried on every shot.
    m_Buffers[clip.GetLife().get()] = CachedBuffer{clip.GetLife(), buffer};
    return buffer;
}

// The table keeps a voice's number after its sound ends, so the source's state decides whether the
// voice still counts.
int WebAudio::SourceOf(Voice voice) const {
    for (size_t i = 0; i < m_SourceVoice.size(); ++i) {
        if (m_SourceVoice[i] != voice) continue;
        ALint state = 0;
        alGetSourcei(m_Sources[i], AL_SOURCE_STATE, &state);
        return state == AL_PLAYING ? static_cast<int>(i) : -1;
    }
    return -1;
}

Audio::Voice WebAudio::StartVoice(const AudioClip& clip, float volume, float pan) {
    ALuint buffer = BufferFor(clip);
    if (!buffer) return NoVoice;
    for (size_t i = 0; i < m_Sources.size(); ++i) {
        ALint state = 0;
        alGetSourcei(m_Sources[i], AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING) continue;
        ALuint s = m_Sources[i];
        // OpenAL does not accept a new buffer on a playing source, so this relies on the state
        // check above.
        alSourcei(s, AL_BUFFER, static_cast<ALint>(buffer));
        alSourcef(s, AL_GAIN, volume);
        Place(s, pan);
        alSourcePlay(s);
        // NoVoice is skipped when the counter wraps, so a started sound is never mistaken for a
        // failed one.
        if (++m_NextVoice == NoVoice) ++m_NextVoice;
        m_SourceVoice[i] = m_NextVoice;
        return m_NextVoice;
    }
    return NoVoice;
}

void WebAudio::AdjustVoice(Voice voice, float volume, float pan) {
    int i = SourceOf(voice);
    if (i < 0) return;
    alSourcef(m_Sources[static_cast<size_t>(i)], AL_GAIN, volume);
    Place(m_Sources[static_cast<size_t>(i)], pan);
}

void WebAudio::StopVoice(Voice voice) {
    int i = SourceOf(voice);
    if (i >= 0) alSourceStop(m_Sources[static_cast<size_t>(i)]);
}

void WebAudio::ApplyListenerVolume(float volume) { alListenerf(AL_GAIN, volume); }

std::unique_ptr<Audio> CreateWebAudio() {
    if (auto audio = WebAudio::Open()) return audio;
    Log::Info("audio: the browser offers none; the game carries on silent");
    return std::make_unique<Audio>();
}

} // namespace engine
