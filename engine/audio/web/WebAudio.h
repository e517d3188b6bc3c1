#pragma once
#include <map>
#include <memory>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Object.h"

namespace engine {

// Sound in the browser through Emscripten's OpenAL (the page's Web Audio): each clip one buffer, each
// voice a source from a fixed pool, pan as the source's place left or right of the listener. The
// browser lets the sound start at the player's first touch or key.
class WebAudio : public Audio {
public:
    // Opens the sound device; none when the browser offers no audio.
    static std::unique_ptr<WebAudio> Open();
    ~WebAudio() override;
    WebAudio(const WebAudio&) = delete;

    bool IsAudible() const override { return true; }

protected:
    Voice StartVoice(const AudioClip& clip, float volume, float pan) override;
    void AdjustVoice(Voice voice, float volume, float pan) override;
    void StopVoice(Voice voice) override;
    void ApplyListenerVolume(float volume) override;

private:
    WebAudio() = default;
    unsigned BufferFor(const AudioClip& clip);
    int SourceOf(Voice voice) const;

    struct CachedBuffer {
        std::shared_ptr<Life> life; // keeps the key unique while the entry exists
        unsigned buffer = 0;        // 0: the clip could not be prepared
    };
    void* m_Device = nullptr;
    void* m_Context = nullptr;
    std::map<const Life*, CachedBuffer> m_Buffers;
    std::vector<unsigned> m_Sources;
    std::vector<Voice> m_SourceVoice; // the voice each source last started
    Voice m_NextVoice = NoVoice;
};

// WebAudio when the browser has audio, else the silent backend.
std::unique_ptr<Audio> CreateWebAudio();

} // namespace engine
