/*
 * Renders layered sound recipes to 16-bit samples. Synthesize checks the sample rate, sizes one
 * mix buffer from the recipe's length, has RenderLayer add each layer into it, and scales and
 * rounds only after the last one, so layers sum in double precision. Inside a layer a sample goes
 * from oscillator to filter to saturation to envelope. Phase, filter memory and noise state are
 * local to the layer, so layers meet only in the mix and its final scaling.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {

void SynthLayer::Reflect(Reflector& r) {
    r.Field("Wave", Wave);
    r.Field("Start", Start);
    r.Field("Duration", Duration);
    r.Field("Volume", Volume);
    r.Field("Frequency", Frequency);
    r.Field("FrequencyEnd", FrequencyEnd);
    r.Field("Duty", Duty);
    r.Field("Filter", Filter);
    r.Field("Cutoff", Cutoff);
    r.Field("CutoffEnd", CutoffEnd);
    r.Field("Resonance", Resonance);
    r.Field("Drive", Drive);
    r.Field("Attack", Attack);
    r.Field("Hold", Hold);
    r.Field("DecayCurve", DecayCurve);
}

void SynthRecipe::Reflect(Reflector& r) {
    r.Field("SampleRate", SampleRate);
    r.Field("Seed", Seed);
    r.Field("Gain", Gain);
    r.Field("Layers", Layers);
}

float SynthRecipe::Length() const {
    float end = 0;
    for (auto& l : Layers)
        end = std::max(end, std::max(0.0f, l.Start) + std::max(0.0f, l.Duration));
    return end;
}

// For example, 0.1f seconds at 44100 Hz comes to about 4410.00007; rounding that up directly would
// give 4411, while taking off the thousandth first gives 4410. A recipe without layers yields 0.
int SynthRecipe::SampleCount() const {
    // Float seconds carry a little noise: a thousandth of a sample is not another sample.
    return static_cast<int>(std::ceil(static_cast<double>(Length()) * SampleRate - 1e-3));
}

namespace {

constexpr double TwoPi = 6.283185307179586;

enum class Wave { Sine, Square, Triangle, Saw, Noise };
enum class FilterKind { None, LowPass, HighPass, BandPass };

Wave ParseWave(const std::string& s) {
    if (s == "Sine") return Wave::Sine;
    if (s == "Square") return Wave::Square;
    if (s == "Triangle") return Wave::Triangle;
    if (s == "Saw") return Wave::Saw;
    if (s == "Noise") return Wave::Noise;
    throw std::invalid_argument("unknown wave '" + s + "' (Sine, Square, Triangle, Saw or Noise)");
}

FilterKind ParseFilter(const std::string& s) {
    if (s == "None" || s.empty()) return FilterKind::None;
    if (s == "LowPass") return FilterKind::LowPass;
    if (s == "HighPass") return FilterKind::HighPass;
    if (s == "BandPass") return FilterKind::BandPass;
    throw std::invalid_argument("unknown filter '" + s + "' (None, LowPass, HighPass or BandPass)");
}

// Our own generator, so synthesis never draws from (and never disturbs) the game's random numbers.
struct XorShift {
    uint32_t state;
    // A zero state would stay zero through every shift, so a zero seed is replaced by a nonzero
    // constant.
    explicit XorShift(uint32_t seed) : state(seed ? seed : 0x9E3779B9u) {}
    // Uniform in [-1, 1).
    double Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<double>(state) / 2147483648.0 - 1.0;
    }
};

// Exponential glide from `a` to `b` (b == 0: steady), u in 0..1.
double Sweep(double a, double b, double u) {
    // The power needs two positive ends, so otherwise the start value is held. From 440 to 110 at
    // u = 0.5 the result is 220: equal steps in time are equal ratios.
    if (b <= 0 || a <= 0) return a;
    return a * std::pow(b / a, u);
}

// A state-variable filter in trapezoidal form: stays stable while the cutoff moves every sample.
struct Svf {
    double ic1 = 0, ic2 = 0;
    double Process(double x, double cutoff, double q, double rate, FilterKind kind) {
        // The tangent below grows without bound as the cutoff nears half the sample rate, so the
        // cutoff is held a little under it.
        cutoff = std::clamp(cutoff, 10.0, rate * 0.45);
        double g = std::tan(TwoPi * 0.5 * cutoff / rate);
        // The damping is the inverse of Q; the floor on Q caps it at 20 and avoids dividing by
        // zero.
        double k = 1.0 / std::max(q, 0.05);
        double a1 = 1.0 / (1.0 + g * (g + k));
        double a2 = g * a1;
        double a3 = g * a2;
        double v3 = x - ic2;
        double v1 = a1 * ic1 + a2 * v3;
        double v2 = ic2 + a2 * ic1 + a3 * v3;
        // Both memories step only after v1 and v2 are worked out, because those formulas need the
        // values left by the previous sample.
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        switch (kind) {
        case FilterKind::LowPass:
            return v2;
        case FilterKind::HighPass:
            return x - k * v1 - v2;
        case FilterKind::BandPass:
            return v1;
        case FilterKind::None:
            break;
        }
        return x;
    }
};

// Level of the layer at `t` seconds. An attack and hold too long for the duration shrink in
// proportion: 0.1 s each in a 0.1 s layer become 0.05 s each, leaving no decay. With a zero attack
// the rising branch is never taken, so nothing divides by zero.
double Envelope(const SynthLayer& l, double t) {
    double dur = std::max(0.0f, l.Duration);
    double attack = std::max(0.0f, l.Attack);
    double hold = std::max(0.0f, l.Hold);
    if (attack + hold > dur) {
        double s = dur / (attack + hold);
        attack *= s;
        hold *= s;
    }
    if (t < 0 || t >= dur) return 0;
    if (t < attack) return t / attack;
    if (t < attack + hold) return 1;
    double rest = dur - attack - hold;
    if (rest <= 0) return 0;
    double u = (t - attack - hold) / rest;
    // With a curve of 2 the level halfway through the decay is 0.25; with 1 it is 0.5.
    return std::pow(1.0 - u, std::max(0.1f, l.DecayCurve));
}

void RenderLayer(const SynthLayer& l, int index, const SynthRecipe& recipe, std::vector<double>& mix) {
    // Names are parsed before the duration is looked at, so even a zero-length layer throws on an
    // unknown wave or filter.
    const Wave wave = ParseWave(l.Wave);
    const FilterKind filter = ParseFilter(l.Filter);
    const double rate = recipe.SampleRate;
    const double dur = std::max(0.0f, l.Duration);
    if (dur <= 0) return;
    const int first = static_cast<int>(std::llround(std::max(0.0f, l.Start) * rate));
    const int count = static_cast<int>(std::ceil(dur * rate));
    // The layer's index goes into the seed, so noise layers of one recipe draw different
    // sequences. The unsigned arithmetic may wrap.
    XorShift rng(static_cast<uint32_t>(recipe.Seed) * 2654435761u + static_cast<uint32_t>(index) * 40503u +
                 1u);
    Svf svf;
    double phase = 0;
    double held = rng.Next(), next = rng.Next();
    const double drive = std::max(0.0f, l.Drive);
    // Dividing by this brings an input of 1 back to 1, so drive changes the shape and not the peak
    // of a full-level wave. With Drive 1, an input of 0.5 comes out near 0.79.
    const double driveNorm = drive > 0 ? std::tanh(1.0 + drive) : 1.0;
    // `count` is rounded up without SampleCount's tolerance: 0.1f seconds at 44100 Hz gives 4411
    // here against 4410 samples in the mix. The second test keeps the write inside the buffer.
    for (int i = 0; i < count && first + i < static_cast<int>(mix.size()); ++i) {
        const double t = i / rate;
        const double u = t / dur;
        const double freq = Sweep(l.Frequency, l.FrequencyEnd, u);
        double v = 0;
        switch (wave) {
        case Wave::Sine:
            v = std::sin(TwoPi * phase);
            break;
        case Wave::Square:
            v = phase < std::clamp(l.Duty, 0.01f, 0.99f) ? 1.0 : -1.0;
            break;
        case Wave::Triangle:
            v = 1.0 - 4.0 * std::abs(phase - 0.5);
            break;
        case Wave::Saw:
            v = 2.0 * phase - 1.0;
            break;
        case Wave::Noise:
            if (freq <= 0 || freq >= rate) {
                v = rng.Next();
            } else {
                // Sample-and-hold noise, eased between picks: lower rates rumble.
                v = held + (next - held) * phase;
            }
            break;
        }
        // Phase is accumulated in cycles instead of computed from `t`, so the wave stays
        // continuous while the frequency sweeps.
        phase += std::max(0.0, freq) / rate;
        if (phase >= 1.0) {
            // A frequency above the sample rate can advance more than one cycle per sample, so all
            // whole cycles are dropped.
            phase -= std::floor(phase);
            if (wave == Wave::Noise) {
                held = next;
                next = rng.Next();
            }
        }
        if (filter != FilterKind::None)
            v = svf.Process(v, Sweep(l.Cutoff, l.CutoffEnd, u), l.Resonance, rate, filter);
        if (drive > 0) v = std::tanh(v * (1.0 + drive)) / driveNorm;
        mix[first + i] += v * Envelope(l, t) * l.Volume;
    }
}

} // namespace

std::vector<int16_t> Synthesize(const SynthRecipe& recipe) {
    if (recipe.SampleRate < 4000 || recipe.SampleRate > 192000)
        throw std::invalid_argument("sample rate " + std::to_string(recipe.SampleRate) + " is out of range");
    std::vector<double> mix(static_cast<size_t>(std::max(0, recipe.SampleCount())), 0.0);
    for (size_t i = 0; i < recipe.Layers.size(); ++i)
        RenderLayer(recipe.Layers[i], static_cast<int>(i), recipe, mix);
    // The loudest sample sets the scale, so quiet mixes are raised as well: with Gain 0.8, a peak
    // of 2 is scaled by 0.4 and a peak of 0.25 by 3.2. A silent mix gets scale 0, which avoids
    // dividing by nearly nothing.
    double peak = 0;
    for (double v : mix)
        peak = std::max(peak, std::abs(v));
    // The mix is scaled so its loudest sample sits at `Gain`: layers set the balance, the recipe the level.
    const double scale = peak > 1e-12 ? std::clamp(static_cast<double>(recipe.Gain), 0.0, 1.0) / peak : 0.0;
    std::vector<int16_t> out(mix.size());
    for (size_t i = 0; i < mix.size(); ++i)
        out[i] = static_cast<int16_t>(std::clamp(std::lround(mix[i] * scale * 32767.0), -32767L, 32767L));
    return out;
}

} // namespace engine
