#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/Limiter.h"
#include "engine/core/Object.h"

struct Mix_Chunk;

namespace engine {

// Sound through SDL_mixer: each voice on a free mixer channel, the listener's volume as the
// mixer's master volume, pan as the channel's left/right balance. Voices are mixed with headroom and
// the sum passes a limiter, so nothing clips; at most `maxCopies` copies of one clip sound at once.
class SdlAudio : public Audio {
public:
    // Opens the sound device; none (with the reason in `error`) when it cannot be opened.
    static std::unique_ptr<SdlAudio> Open(std::string* error = nullptr);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;

    bool IsAudible() const override { return true; }
    // Voices still sounding.
    int ActiveVoices() const;
    int Channels() const { return static_cast<int>(m_ChannelVoice.size()); }
    int maxCopies = 4;

protected:
    Voice StartVoice(const AudioClip& clip, float volume, float pan) override;
    Voice StartLoop(const AudioClip& clip, float volume, float pan) override;
    Voice StartGenerator(std::shared_ptr<AudioGenerator> generator, float volume, float pan) override;
    void AdjustVoice(Voice voice, float volume, float pan) override;
    void StopVoice(Voice voice) override;
    void ApplyListenerVolume(float volume) override;

private:
    SdlAudio() = default;
    Mix_Chunk* ChunkFor(const AudioClip& clip);
    int FreeChannel();
    int ChannelFor(Mix_Chunk* chunk);
    Voice Begin(Mix_Chunk* chunk, int loops, float volume, float pan, const std::string& name,
                AudioGenerator* generator);
    static void GeneratorEffect(int channel, void* stream, int len, void* udata);
    static void PostMix(void* udata, unsigned char* stream, int len);
    int ChannelOf(Voice voice) const;
    void ErrorOnce(const std::string& message);

    struct CachedChunk {
        std::shared_ptr<Life> life; // keeps the key unique while the entry exists
        Mix_Chunk* chunk = nullptr;
    };
    std::map<const Life*, CachedChunk> m_Chunks;
    struct GeneratorSlot {
        AudioGenerator* generator = nullptr;
        std::shared_ptr<AudioGenerator> owner;
        std::vector<float> scratch;
        int rate = 44100;
        int channels = 2;
    };
    std::map<int, std::unique_ptr<GeneratorSlot>> m_Generators; // by channel
    std::vector<uint8_t> m_Silence;
    Mix_Chunk* m_SilentChunk = nullptr;
    Limiter m_Limiter;
    int m_Rate = 44100;
    int m_Channels = 2;
    std::vector<Voice> m_ChannelVoice; // the voice each channel last started
    Voice m_NextVoice = NoVoice;
    bool m_Reported = false;
};

// The audio backend for a machine with a sound card: SdlAudio when the device opens, else the silent
// backend, after logging once why the game carries on without sound.
std::unique_ptr<Audio> CreateSdlAudio();

} // namespace engine
