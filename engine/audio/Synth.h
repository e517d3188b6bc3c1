#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/Reflect.h"

namespace engine {

// One voice of a synthesised sound: an oscillator or noise source with a pitch sweep, an optional
// swept filter, a little saturation and an attack-hold-decay envelope that ends in silence.
struct SynthLayer {
    std::string Wave = "Sine"; // Sine, Square, Triangle, Saw or Noise
    float Start = 0;           // seconds after the clip begins
    float Duration = 0.1f;     // seconds, envelope included
    float Volume = 1;
    float Frequency = 440;  // Hz at the start; for noise, how often it picks a new value (0: every sample)
    float FrequencyEnd = 0; // Hz at the end (exponential sweep); 0 keeps the start pitch
    float Duty = 0.5f;      // share of a square wave's period spent high
    std::string Filter = "None"; // None, LowPass, HighPass or BandPass
    float Cutoff = 1000;         // Hz at the start
    float CutoffEnd = 0;         // Hz at the end (exponential sweep); 0 keeps the start cutoff
    float Resonance = 0.707f;    // filter Q
    float Drive = 0;             // soft saturation; 0 leaves the wave clean
    float Attack = 0.002f;       // linear rise, seconds
    float Hold = 0;              // full level after the attack, seconds
    float DecayCurve = 2;        // fall to silence over the rest: 1 linear, higher falls faster at first

    void Reflect(Reflector& r);
};

// A whole sound: layers mixed together, scaled by `Gain`, never louder than full scale.
struct SynthRecipe {
    int SampleRate = 44100;
    int Seed = 1;      // noise sequence; the same recipe always gives the same samples
    float Gain = 0.8f; // peak level of the mix, 0..1
    std::vector<SynthLayer> Layers;

    // Seconds: the end of the last layer.
    float Length() const;
    int SampleCount() const;
    void Reflect(Reflector& r);
};

// Renders a recipe as 16-bit mono PCM at its sample rate. Deterministic; throws
// std::invalid_argument for an unknown wave or filter name or a sample rate out of range.
std::vector<int16_t> Synthesize(const SynthRecipe& recipe);

} // namespace engine
