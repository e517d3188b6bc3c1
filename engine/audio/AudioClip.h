#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/DataAsset.h"
#include "engine/audio/Synth.h"

namespace engine {

// A sound: 16-bit mono samples. Authored clips are synthesis recipes (a data asset of its own, or an
// entry of a SoundLibrary); their samples are rendered the first time a backend asks for them, so a
// headless run knows every clip's exact length without rendering anything.
class AudioClip : public DataAsset {
    SKY_TYPE(AudioClip, DataAsset)
public:
    AudioClip() = default;
    AudioClip(const AudioClip&) = default;
    // A clip made from a recipe, or from samples already made.
    AudioClip(std::string clipName, SynthRecipe recipe);
    AudioClip(std::string clipName, int frequency, std::vector<int16_t> samples);

    // Seconds.
    float length() const;
    int frequency() const { return m_HasSamples ? m_Frequency : m_Recipe.SampleRate; }
    int samples() const;
    const std::vector<int16_t>& Samples() const;
    const SynthRecipe& recipe() const { return m_Recipe; }

    void Reflect(Reflector& r) override;

private:
    SynthRecipe m_Recipe;
    int m_Frequency = 44100;
    bool m_HasSamples = false; // made from samples, not a recipe
    mutable bool m_Rendered = false;
    mutable std::vector<int16_t> m_Samples;
};

} // namespace engine
