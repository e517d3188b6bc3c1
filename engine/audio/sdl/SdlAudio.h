#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Object.h"

struct Mix_Chunk;

namespace engine {

// Sound through SDL_mixer: each voice on a free mixer channel, the listener's volume as the
// mixer's master volume, pan as the channel's left/right balance.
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

protected:
    Voice StartVoice(const AudioClip& clip, float volume, float pan) override;
    void AdjustVoice(Voice voice, float volume, float pan) override;
    void StopVoice(Voice voice) override;
    void ApplyListenerVolume(float volume) override;

private:
    SdlAudio() = default;
    Mix_Chunk* ChunkFor(const AudioClip& clip);
    int FreeChannel();
    int ChannelOf(Voice voice) const;
    void ErrorOnce(const std::string& message);

    struct CachedChunk {
        std::shared_ptr<Life> life; // keeps the key unique while the entry exists
        Mix_Chunk* chunk = nullptr;
    };
    std::map<const Life*, CachedChunk> m_Chunks;
    std::vector<Voice> m_ChannelVoice; // the voice each channel last started
    Voice m_NextVoice = NoVoice;
    bool m_Reported = false;
};

// The audio backend for a machine with a sound card: SdlAudio when the device opens, else the silent
// backend, after logging once why the game carries on without sound.
std::unique_ptr<Audio> CreateSdlAudio();

} // namespace engine
