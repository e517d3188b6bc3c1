/*
 * Holds a sound either as ready samples or as a recipe rendered on first use.
 */
#include "engine/audio/AudioClip.h"

namespace engine {

AudioClip::AudioClip(std::string clipName, SynthRecipe recipe) : m_Recipe(std::move(recipe)) {
    name = std::move(clipName);
}

// A frequency of zero or less becomes 44100, so length() never divides by zero here. Marking the
// clip rendered keeps Samples() from replacing the given samples with the recipe's.
AudioClip::AudioClip(std::string clipName, int frequency, std::vector<int16_t> samples)
    : m_Frequency(frequency > 0 ? frequency : 44100), m_HasSamples(true), m_Rendered(true),
      m_Samples(std::move(samples)) {
    name = std::move(clipName);
}

int AudioClip::samples() const {
    return m_HasSamples ? static_cast<int>(m_Samples.size()) : m_Recipe.SampleCount();
}

float AudioClip::length() const {
    return static_cast<float>(static_cast<double>(samples()) / frequency());
}

const std::vector<int16_t>& AudioClip::Samples() const {
    if (!m_Rendered) {
        m_Samples = Synthesize(m_Recipe);
        m_Rendered = true;
    }
    return m_Samples;
}

void AudioClip::Reflect(Reflector& r) {
    m_Recipe.Reflect(r);
}

} // namespace engine
