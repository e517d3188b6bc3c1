#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"

namespace testing_support {

// A silent audio backend that remembers every voice: what played, how loud, where, and how it ended.
class RecordingAudio : public engine::Audio {
public:
    struct VoiceRecord {
        std::string clip;
        float clipLength = 0;
        float volume = 0;
        float pan = 0;
        float listenerVolume = 0; // the global volume when the voice started
        int adjustments = 0;
        int stops = 0;
        bool loops = false;     // played until stopped
        bool generated = false; // made by a generator, not a clip
    };
    std::map<Voice, VoiceRecord> voices;
    std::vector<Voice> started;
    // Whether it stands in for a device that is heard (what plays only then is tried too).
    bool audible = false;
    bool IsAudible() const override { return audible; }

    const VoiceRecord& Last() const { return voices.at(started.back()); }
    int Stopped() const {
        int n = 0;
        for (auto& [id, v] : voices)
            n += v.stops > 0 ? 1 : 0;
        return n;
    }

protected:
    Voice StartVoice(const engine::AudioClip& clip, float volume, float pan) override {
        Voice id = Audio::StartVoice(clip, volume, pan);
        voices[id] = VoiceRecord{clip.name, clip.length(), volume, pan, ListenerVolume(), 0, 0};
        started.push_back(id);
        return id;
    }
    Voice StartLoop(const engine::AudioClip& clip, float volume, float pan) override {
        Voice id = StartVoice(clip, volume, pan);
        voices[id].loops = true;
        return id;
    }
    Voice StartGenerator(std::shared_ptr<engine::AudioGenerator> generator, float volume, float pan) override {
        Voice id = Audio::StartGenerator(std::move(generator), volume, pan);
        voices[id] = VoiceRecord{"", 0, volume, pan, ListenerVolume(), 0, 0, true, true};
        started.push_back(id);
        return id;
    }
    void AdjustVoice(Voice voice, float volume, float pan) override {
        auto it = voices.find(voice);
        if (it == voices.end()) return;
        it->second.volume = volume;
        it->second.pan = pan;
        ++it->second.adjustments;
    }
    void StopVoice(Voice voice) override {
        auto it = voices.find(voice);
        if (it != voices.end()) ++it->second.stops;
    }
};

} // namespace testing_support
