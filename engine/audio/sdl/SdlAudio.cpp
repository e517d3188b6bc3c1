#include "engine/audio/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr int FirstChannels = 32;
constexpr int MostChannels = 128;

void PutLE(std::vector<uint8_t>& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>((v >> (8 * i)) & 0xFF));
}

// A mono 16-bit WAV image of the clip, so SDL_mixer converts it to the device's format itself.
std::vector<uint8_t> WavImage(const AudioClip& clip) {
    const std::vector<int16_t>& samples = clip.Samples();
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    const uint32_t rate = static_cast<uint32_t>(clip.frequency());
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    for (char c : std::string("RIFF"))
        out.push_back(static_cast<uint8_t>(c));
    PutLE(out, 36 + dataBytes, 4);
    for (char c : std::string("WAVEfmt "))
        out.push_back(static_cast<uint8_t>(c));
    PutLE(out, 16, 4); // format chunk size
    PutLE(out, 1, 2);  // PCM
    PutLE(out, 1, 2);  // mono
    PutLE(out, rate, 4);
    PutLE(out, rate * 2, 4); // bytes per second
    PutLE(out, 2, 2);        // block align
    PutLE(out, 16, 2);       // bits per sample
    for (char c : std::string("data"))
        out.push_back(static_cast<uint8_t>(c));
    PutLE(out, dataBytes, 4);
    for (int16_t s : samples)
        PutLE(out, static_cast<uint16_t>(s), 2);
    return out;
}

int MixLevel(float volume) {
    return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME));
}

void SetPan(int channel, float pan) {
    // Balance: the far side fades, the near side stays at full level.
    auto left = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f - pan)));
    auto right = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f + pan)));
    Mix_SetPanning(channel, left, right);
}

} // namespace

std::unique_ptr<SdlAudio> SdlAudio::Open(std::string* error) {
    auto fail = [&](const char* what) -> std::unique_ptr<SdlAudio> {
        if (error) *error = std::string(what) + ": " + SDL_GetError();
        return nullptr;
    };
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail("SDL audio");
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, AUDIO_S16SYS, 2, 1024) != 0) {
        auto result = fail("Mix_OpenAudio");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return result;
    }
    std::unique_ptr<SdlAudio> audio(new SdlAudio());
    audio->m_ChannelVoice.assign(static_cast<size_t>(Mix_AllocateChannels(FirstChannels)), NoVoice);
    Mix_MasterVolume(MIX_MAX_VOLUME);
    const char* driver = SDL_GetCurrentAudioDriver();
    Log::Info(std::string("audio: opened through '") + (driver ? driver : "?") + "'");
    return audio;
}

SdlAudio::~SdlAudio() {
    Mix_HaltChannel(-1);
    for (auto& [key, entry] : m_Chunks)
        Mix_FreeChunk(entry.chunk);
    m_Chunks.clear();
    Mix_CloseAudio();
    // The window may already have shut SDL down.
    if (SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::ErrorOnce(const std::string& message) {
    if (m_Reported) return;
    m_Reported = true;
    Log::Error("audio: " + message);
}

Mix_Chunk* SdlAudio::ChunkFor(const AudioClip& clip) {
    auto it = m_Chunks.find(clip.GetLife().get());
    if (it != m_Chunks.end()) return it->second.chunk;
    Mix_Chunk* chunk = nullptr;
    if (clip.samples() > 0) {
        std::vector<uint8_t> wav = WavImage(clip);
        SDL_RWops* rw = SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
        chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
        if (!chunk) ErrorOnce("cannot prepare the clip '" + clip.name + "': " + Mix_GetError());
    }
    // A clip that cannot be prepared is remembered too, so it is not retried on every shot.
    m_Chunks[clip.GetLife().get()] = CachedChunk{clip.GetLife(), chunk};
    return chunk;
}

int SdlAudio::FreeChannel() {
    for (size_t i = 0; i < m_ChannelVoice.size(); ++i)
        if (!Mix_Playing(static_cast<int>(i))) return static_cast<int>(i);
    if (m_ChannelVoice.size() >= MostChannels) return -1;
    size_t first = m_ChannelVoice.size();
    int count = Mix_AllocateChannels(static_cast<int>(std::min<size_t>(first * 2, MostChannels)));
    m_ChannelVoice.resize(static_cast<size_t>(count), NoVoice);
    return first < m_ChannelVoice.size() ? static_cast<int>(first) : -1;
}

int SdlAudio::ChannelOf(Voice voice) const {
    for (size_t i = 0; i < m_ChannelVoice.size(); ++i)
        if (m_ChannelVoice[i] == voice) return Mix_Playing(static_cast<int>(i)) ? static_cast<int>(i) : -1;
    return -1;
}

Audio::Voice SdlAudio::StartVoice(const AudioClip& clip, float volume, float pan) {
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return NoVoice;
    // When every channel is busy the new sound is dropped: in a dense battle nobody misses one shot.
    int channel = FreeChannel();
    if (channel < 0) return NoVoice;
    Mix_Volume(channel, MixLevel(volume));
    SetPan(channel, pan);
    if (Mix_PlayChannel(channel, chunk, 0) < 0) {
        ErrorOnce(std::string("cannot play '") + clip.name + "': " + Mix_GetError());
        return NoVoice;
    }
    if (++m_NextVoice == NoVoice) ++m_NextVoice;
    m_ChannelVoice[static_cast<size_t>(channel)] = m_NextVoice;
    return m_NextVoice;
}

void SdlAudio::AdjustVoice(Voice voice, float volume, float pan) {
    int channel = ChannelOf(voice);
    if (channel < 0) return;
    Mix_Volume(channel, MixLevel(volume));
    SetPan(channel, pan);
}

void SdlAudio::StopVoice(Voice voice) {
    int channel = ChannelOf(voice);
    if (channel >= 0) Mix_HaltChannel(channel);
    if (channel >= 0) m_ChannelVoice[static_cast<size_t>(channel)] = NoVoice;
}

void SdlAudio::ApplyListenerVolume(float volume) {
    Mix_MasterVolume(MixLevel(volume));
}

int SdlAudio::ActiveVoices() const {
    int n = 0;
    for (size_t i = 0; i < m_ChannelVoice.size(); ++i)
        if (m_ChannelVoice[i] != NoVoice && Mix_Playing(static_cast<int>(i))) ++n;
    return n;
}

std::unique_ptr<Audio> CreateSdlAudio() {
    std::string error;
    if (auto audio = SdlAudio::Open(&error)) return audio;
    Log::Error("audio: the sound device cannot be opened (" + error + "); the game carries on silent");
    return std::make_unique<Audio>();
}

} // namespace engine
