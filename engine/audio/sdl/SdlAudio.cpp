/*
 * Plays clips and generators on SDL_mixer channels. A start call fetches a chunk, and Begin picks
 * a channel for it, sets level and pan, starts it and hands out a new voice number. Later calls
 * find the channel again through the voice table, so a voice that has ended or lost its channel is
 * ignored. The mixer itself calls GeneratorEffect to fill a generator's channel and PostMix to run
 * the limiter over the finished sum, so what those two use must outlive their registration.
 */
#include "engine/audio/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr int FirstChannels = 32;
constexpr int MostChannels = 128;
// Each voice reaches the mixer at this share of its level, so a dozen sounds sum without the mixer's
// own clamp flattening them; the limiter at the end brings the level back up.
constexpr float Headroom = 0.4f;

// Writes the lowest byte first, whatever the machine's own order: 44100 (0xAC44) in four bytes
// becomes 44 AC 00 00.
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
    // The RIFF size leaves out the tag and the size field itself: 100 samples are 200 data bytes,
    // so 236 is written for a file of 244 bytes.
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

// MIX_MAX_VOLUME is 128, so a volume of 0.5 becomes 64.
int MixLevel(float volume) {
    return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME));
}

// Full volume comes to 51 of 128 once the headroom is taken off.
int VoiceLevel(float volume) {
    return MixLevel(volume * Headroom);
}

// `pan` has to lie within -1 to 1 for both sides to fit a byte. At 0.5 the left side gets 128 and
// the right keeps 255.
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
        // The message is built before the subsystem is shut down, so it carries the error of the
        // failed open.
        auto result = fail("Mix_OpenAudio");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return result;
    }
    std::unique_ptr<SdlAudio> audio(new SdlAudio());
    // The table is sized by the count the mixer reports back, so each index is a channel that
    // exists.
    audio->m_ChannelVoice.assign(static_cast<size_t>(Mix_AllocateChannels(FirstChannels)), NoVoice);
    Mix_MasterVolume(MIX_MAX_VOLUME);
    int rate = 0, channels = 0;
    Uint16 format = 0;
    // The device may settle on another rate or channel count than requested; generators and the
    // limiter work with what is reported here.
    Mix_QuerySpec(&rate, &format, &channels);
    audio->m_Rate = rate;
    audio->m_Channels = channels;
    // The limiter reads the stream as native 16-bit samples, so it is attached only when the mix
    // has that format.
    if (format == AUDIO_S16SYS) Mix_SetPostMix(&SdlAudio::PostMix, audio.get());
    else Log::Error("audio: the device mixes in an unexpected format; sounds may clip");
    // The silence a generator's voice plays, for the generator to write over.
    audio->m_Silence.assign(4096 * static_cast<size_t>(std::max(1, channels)) * 2, 0);
    // The chunk points into m_Silence instead of copying it, so that vector must not be resized or
    // freed while the chunk is in use.
    audio->m_SilentChunk =
        Mix_QuickLoad_RAW(audio->m_Silence.data(), static_cast<Uint32>(audio->m_Silence.size()));
    const char* driver = SDL_GetCurrentAudioDriver();
    Log::Info(std::string("audio: opened through '") + (driver ? driver : "?") + "'");
    return audio;
}

// Playback and the post-mix callback end first, so the mixer no longer reaches a generator slot or
// the limiter when they are destroyed. The chunks are freed while the mixer is still open.
SdlAudio::~SdlAudio() {
    Mix_HaltChannel(-1);
    Mix_SetPostMix(nullptr, nullptr);
    m_Generators.clear();
    if (m_SilentChunk) Mix_FreeChunk(m_SilentChunk);
    for (auto& [key, entry] : m_Chunks)
        Mix_FreeChunk(entry.chunk);
    m_Chunks.clear();
    Mix_CloseAudio();
    // The window may already have shut SDL down.
    if (SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// One flag covers the whole backend: after the first failure of any kind, later ones are not
// logged.
void SdlAudio::ErrorOnce(const std::string& message) {
    if (m_Reported) return;
    m_Reported = true;
    Log::Error("audio: " + message);
}

// Converts a clip on its first use and keeps the result until the backend is destroyed. An empty
// clip is stored with a null chunk and no error, and the start calls turn that into NoVoice.
Mix_Chunk* SdlAudio::ChunkFor(const AudioClip& clip) {
    auto it = m_Chunks.find(clip.GetLife().get());
    if (it != m_Chunks.end()) return it->second.chunk;
    Mix_Chunk* chunk = nullptr;
    if (clip.samples() > 0) {
        std::vector<uint8_t> wav = WavImage(clip);
        SDL_RWops* rw = SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
        // The 1 has the mixer close `rw` itself. The loaded chunk has its own memory, so `wav` may
        // go at the end of this block.
        chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
        if (!chunk) ErrorOnce("cannot prepare the clip '" + clip.name + "': " + Mix_GetError());
    }
    // A clip that cannot be prepared is remembered too, so it is not retried on every shot.
    m_Chunks[clip.GetLife().get()] = CachedChunk{clip.GetLife(), chunk};
    return chunk;
}

// Takes the lowest idle channel. When all are busy the pool doubles, from 32 to 64 to 128, and the
// first added channel is returned; at the limit the answer is -1.
int SdlAudio::FreeChannel() {
    for (size_t i = 0; i < m_ChannelVoice.size(); ++i)
        if (!Mix_Playing(static_cast<int>(i))) return static_cast<int>(i);
    if (m_ChannelVoice.size() >= MostChannels) return -1;
    size_t first = m_ChannelVoice.size();
    int count = Mix_AllocateChannels(static_cast<int>(std::min<size_t>(first * 2, MostChannels)));
    m_ChannelVoice.resize(static_cast<size_t>(count), NoVoice);
    return first < m_ChannelVoice.size() ? static_cast<int>(first) : -1;
}

// A voice's number stays in the table after its sound ends, until the channel is used again, so a
// match counts only while the channel is playing.
int SdlAudio::ChannelOf(Voice voice) const {
    for (size_t i = 0; i < m_ChannelVoice.size(); ++i)
        if (m_ChannelVoice[i] == voice) return Mix_Playing(static_cast<int>(i)) ? static_cast<int>(i) : -1;
    return -1;
}

// Voice numbers rise as they are handed out, so the smallest number among the playing copies marks
// the oldest. With maxCopies at 4, a fifth start of the same chunk halts that one and takes its
// channel. Generators all share the silent chunk and are exempt, or they would cut each other off.
// A maxCopies of 0 or less turns the cap off.
int SdlAudio::ChannelFor(Mix_Chunk* chunk) {
    // A burst of fire stays clear: past the cap, a new copy takes over the oldest copy's channel.
    if (chunk != m_SilentChunk && maxCopies > 0) {
        int copies = 0, oldest = -1;
        for (size_t i = 0; i < m_ChannelVoice.size(); ++i) {
            int c = static_cast<int>(i);
            if (!Mix_Playing(c) || Mix_GetChunk(c) != chunk) continue;
            ++copies;
            if (oldest < 0 || m_ChannelVoice[i] < m_ChannelVoice[static_cast<size_t>(oldest)]) oldest = c;
        }
        if (copies >= maxCopies && oldest >= 0) {
            Mix_HaltChannel(oldest);
            m_ChannelVoice[static_cast<size_t>(oldest)] = NoVoice;
            return oldest;
        }
    }
    // When every channel is busy the new sound is dropped: in a dense battle nobody misses one shot.
    return FreeChannel();
}

Audio::Voice SdlAudio::Begin(Mix_Chunk* chunk, int loops, float volume, float pan, const std::string& name,
                             AudioGenerator* generator) {
    int channel = ChannelFor(chunk);
    if (channel < 0) return NoVoice;
    Mix_Volume(channel, VoiceLevel(volume));
    if (generator) {
        auto slot = std::make_unique<GeneratorSlot>();
        slot->rate = m_Rate;
        slot->channels = std::max(1, m_Channels);
        slot->generator = generator;
        // Registered before the pan, so the balance acts on what the generator wrote.
        if (!Mix_RegisterEffect(channel, &SdlAudio::GeneratorEffect, nullptr, slot.get())) {
            ErrorOnce("cannot attach a generator: " + std::string(Mix_GetError()));
            return NoVoice;
        }
        // The mixer holds the slot's raw address. Moving the unique_ptr into the map leaves the
        // slot where it is, so that address stays valid.
        m_Generators[channel] = std::move(slot);
    }
    SetPan(channel, pan);
    if (Mix_PlayChannel(channel, chunk, loops) < 0) {
        ErrorOnce("cannot play '" + name + "': " + Mix_GetError());
        // The effect refers to the slot, so it is removed before the slot is freed.
        Mix_UnregisterAllEffects(channel);
        m_Generators.erase(channel);
        return NoVoice;
    }
    // If the counter comes round to NoVoice it steps once more, so a started sound never gets the
    // number that means failure.
    if (++m_NextVoice == NoVoice) ++m_NextVoice;
    m_ChannelVoice[static_cast<size_t>(channel)] = m_NextVoice;
    return m_NextVoice;
}

Audio::Voice SdlAudio::StartVoice(const AudioClip& clip, float volume, float pan) {
    Mix_Chunk* chunk = ChunkFor(clip);
    return chunk ? Begin(chunk, 0, volume, pan, clip.name, nullptr) : NoVoice;
}

Audio::Voice SdlAudio::StartLoop(const AudioClip& clip, float volume, float pan) {
    Mix_Chunk* chunk = ChunkFor(clip);
    return chunk ? Begin(chunk, -1, volume, pan, clip.name, nullptr) : NoVoice;
}

// The parameter keeps the generator alive while Begin starts it; ownership passes to the slot once
// there is a voice. StopVoice later releases it along with the slot.
Audio::Voice SdlAudio::StartGenerator(std::shared_ptr<AudioGenerator> generator, float volume, float pan) {
    if (!m_SilentChunk) return NoVoice;
    AudioGenerator* raw = generator.get();
    Voice v = Begin(m_SilentChunk, -1, volume, pan, "generator", raw);
    if (v != NoVoice) {
        for (auto& [channel, slot] : m_Generators)
            if (slot->generator == raw) slot->owner = std::move(generator);
    }
    return v;
}

// Fills a channel's block with the generator's output. `len` is in bytes, so 4096 bytes on two
// channels are 1024 frames. The generator renders one mono stream, which is clamped and copied to
// each channel over the silence. The scratch buffer only grows, so allocation stops once the
// largest block has been seen.
void SdlAudio::GeneratorEffect(int, void* stream, int len, void* udata) {
    auto* slot = static_cast<GeneratorSlot*>(udata);
    auto* out = static_cast<int16_t*>(stream);
    const int frames = len / (2 * slot->channels);
    if (static_cast<int>(slot->scratch.size()) < frames) slot->scratch.resize(static_cast<size_t>(frames));
    slot->generator->Render(slot->scratch.data(), frames, slot->rate);
    for (int f = 0; f < frames; ++f) {
        auto v = static_cast<int16_t>(std::lround(std::clamp(slot->scratch[f], -1.0f, 1.0f) * 32767.0f));
        for (int c = 0; c < slot->channels; ++c)
            out[f * slot->channels + c] = v;
    }
}

// Gets the summed channels in bytes and limits them in place. The limiter is a member because its
// gain carries over from one block to the next.
void SdlAudio::PostMix(void* udata, Uint8* stream, int len) {
    auto* self = static_cast<SdlAudio*>(udata);
    const int channels = std::max(1, self->m_Channels);
    self->m_Limiter.Process(reinterpret_cast<int16_t*>(stream), len / (2 * channels), channels, self->m_Rate);
}

void SdlAudio::AdjustVoice(Voice voice, float volume, float pan) {
    int channel = ChannelOf(voice);
    if (channel < 0) return;
    Mix_Volume(channel, VoiceLevel(volume));
    SetPan(channel, pan);
}

void SdlAudio::StopVoice(Voice voice) {
    int channel = ChannelOf(voice);
    if (channel < 0) return;
    // Halting runs under the audio lock and drops the channel's effects, so the generator can go.
    Mix_HaltChannel(channel);
    m_Generators.erase(channel);
    m_ChannelVoice[static_cast<size_t>(channel)] = NoVoice;
}

// Headroom is left out here because each voice already carries it; applying it again would bring
// the level down to 0.16.
void SdlAudio::ApplyListenerVolume(float volume) {
    Mix_MasterVolume(MixLevel(volume));
}

// Both tests matter: a finished voice leaves its number behind, and a halted channel is reset to
// NoVoice.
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
