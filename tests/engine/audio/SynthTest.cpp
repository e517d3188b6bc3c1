/*
 * Checks Synthesize by measuring the samples it returns instead of comparing them with stored
 * audio. Layer and Recipe build the input; Rms, Peak and CrossingRate turn the output into
 * loudness, level and a rough pitch. One table-driven test applies the same demands to many
 * shapes, and the others each isolate one property: timing, pitch sweep, filters, seed, gain,
 * silence and refusal of bad input. Tolerances are loose where a window averages over a changing
 * sound and tight where the level is fixed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "engine/audio/Synth.h"

using engine::SynthLayer;
using engine::SynthRecipe;

namespace {

SynthLayer Layer(std::string wave, float duration, float frequency = 440) {
    SynthLayer l;
    l.Wave = std::move(wave);
    l.Duration = duration;
    l.Frequency = frequency;
    return l;
}

SynthRecipe Recipe(std::vector<SynthLayer> layers, int rate = 22050) {
    SynthRecipe r;
    r.SampleRate = rate;
    r.Layers = std::move(layers);
    return r;
}

// Loudness of [from, to) as a share of full scale. The end is cut to the clip's size, so the
// default covers the whole clip, and an empty range gives 0 instead of dividing by zero.
double Rms(const std::vector<int16_t>& s, size_t from = 0, size_t to = SIZE_MAX) {
    to = std::min(to, s.size());
    if (to <= from) return 0;
    double sum = 0;
    for (size_t i = from; i < to; ++i)
        sum += double(s[i]) * s[i];
    return std::sqrt(sum / double(to - from)) / 32767.0;
}

int Peak(const std::vector<int16_t>& s) {
    int p = 0;
    for (int16_t v : s)
        p = std::max(p, std::abs(int(v)));
    return p;
}

// Sign changes per second over [from, to): a rough measure of pitch or brightness.
double CrossingRate(const std::vector<int16_t>& s, int rate, size_t from, size_t to) {
    to = std::min(to, s.size());
    int n = 0;
    // Starts one past from because each sample is compared with the one before it. Zero counts as
    // positive, so silence has no crossings.
    for (size_t i = from + 1; i < to; ++i)
        n += (s[i - 1] < 0) != (s[i] < 0) ? 1 : 0;
    return n * double(rate) / double(to - from);
}

struct ShapeCase {
    const char* name;
    SynthRecipe recipe;
};

std::vector<ShapeCase> ShapeCases() {
    auto filtered = [](std::string wave, std::string filter, float cutoff, float cutoffEnd) {
        SynthLayer l = Layer(wave, 0.3f, wave == "Noise" ? 0 : 220);
        l.Filter = filter;
        l.Cutoff = cutoff;
        l.CutoffEnd = cutoffEnd;
        return l;
    };
    SynthLayer driven = Layer("Sine", 0.2f, 90);
    driven.Drive = 3;
    driven.Volume = 20; // far past full scale before the mix is levelled
    SynthLayer late = Layer("Triangle", 0.1f, 600);
    // Starts 0.05 s after the 0.1 s sine it is paired with has ended, so the recipe has a gap and
    // lasts 0.15 + 0.1 = 0.25 s.
    late.Start = 0.15f;
    SynthLayer held = Layer("Square", 0.4f, 300);
    held.Attack = 0.05f;
    held.Hold = 0.1f;
    held.DecayCurve = 1;
    return {
        {"sine", Recipe({Layer("Sine", 0.25f)})},
        {"square", Recipe({Layer("Square", 0.25f)})},
        {"triangle", Recipe({Layer("Triangle", 0.25f)})},
        {"saw", Recipe({Layer("Saw", 0.25f)})},
        {"white noise", Recipe({Layer("Noise", 0.25f, 0)})},
        {"rumbling noise", Recipe({Layer("Noise", 0.25f, 300)})},
        {"low-passed noise", Recipe({filtered("Noise", "LowPass", 400, 0)})},
        {"high-passed saw", Recipe({filtered("Saw", "HighPass", 2000, 6000)})},
        {"band-passed noise sweep", Recipe({filtered("Noise", "BandPass", 3000, 300)})},
        {"overdriven and loud", Recipe({driven})},
        {"two layers, one late", Recipe({Layer("Sine", 0.1f, 300), late})},
        {"attack and hold", Recipe({held}, 44100)},
    };
}

} // namespace

// Every wave, filter and envelope shape gives a clip of the recipe's length, the same samples every
// time, real sound levelled to the recipe's gain, and silence at its very end (no click).
TEST(Synth, ShapesRenderAudibleLevelledDeterministicClips) {
    // The loop keeps the returned vector alive, so the references to each case and its recipe stay
    // valid in the body.
    for (auto& c : ShapeCases()) {
        SCOPED_TRACE(c.name);
        const SynthRecipe& r = c.recipe;
        auto a = engine::Synthesize(r);
        auto b = engine::Synthesize(r);
        // Length times rate may not be a whole number, hence one sample of slack; the match with
        // SampleCount() below must be exact.
        ASSERT_NEAR(double(a.size()), double(r.Length()) * r.SampleRate, 1.0);
        EXPECT_EQ(int(a.size()), r.SampleCount());
        EXPECT_EQ(a, b);
        EXPECT_GT(Rms(a), 0.02);
        const int peak = Peak(a);
        EXPECT_LE(peak, 32767);
        // Levelling is to the peak, so even the case with Volume 20 must land on Gain * 32767,
        // give or take 2.
        EXPECT_NEAR(peak, r.Gain * 32767, 2.0);
        EXPECT_LT(std::abs(int(a.back())), 0.01 * 32767);
        EXPECT_LT(std::abs(int(a.front())), 0.05 * 32767);
    }
}

TEST(Synth, LengthIsTheEndOfTheLastLayer) {
    SynthLayer late = Layer("Sine", 0.3f);
    late.Start = 0.5f;
    // The first layer ends at sample 2000 and the second runs from 5000 to 8000. The length is 0.5
    // + 0.3 = 0.8 s, not the 0.5 s sum of the durations.
    SynthRecipe r = Recipe({Layer("Sine", 0.2f), late}, 10000);
    EXPECT_FLOAT_EQ(r.Length(), 0.8f);
    EXPECT_EQ(r.SampleCount(), 8000);
    auto s = engine::Synthesize(r);
    ASSERT_EQ(s.size(), 8000u);
    // Between the two layers there is nothing.
    EXPECT_EQ(Rms(s, 2050, 4950), 0.0);
    // The silent window above stays 50 samples clear of both layers; this one lies well inside the
    // second.
    EXPECT_GT(Rms(s, 5200, 7000), 0.05);
}

TEST(Synth, PitchSweepsFromStartToEnd) {
    SynthLayer down = Layer("Sine", 1.0f, 2000);
    down.FrequencyEnd = 200;
    down.DecayCurve = 0.5f;
    const int rate = 22050;
    auto s = engine::Synthesize(Recipe({down}, rate));
    // Each window is a tenth of a second, centred on 0.05 s and 0.85 s. The sweep falls by a
    // constant ratio, 200 / 2000 = 0.1 over the full second, so about 1783 Hz is expected early
    // and 283 Hz late.
    double early = CrossingRate(s, rate, 0, rate / 10);
    double late = CrossingRate(s, rate, rate * 8 / 10, rate * 9 / 10);
    // A sine crosses zero twice per period.
    EXPECT_NEAR(early / 2, 2000 * std::pow(0.1, 0.05), 200);
    EXPECT_NEAR(late / 2, 2000 * std::pow(0.1, 0.85), 40);
}

TEST(Synth, FiltersShapeTheNoise) {
    const int rate = 22050;
    // Returns the crossing rate over the first quarter second, half of the clip. Only filter and
    // cutoff differ between calls, so the rates can be compared with one another.
    auto noise = [&](const char* filter, float cutoff) {
        SynthLayer l = Layer("Noise", 0.5f, 0);
        l.Filter = filter;
        l.Cutoff = cutoff;
        l.DecayCurve = 0.3f;
        return CrossingRate(engine::Synthesize(Recipe({l}, rate)), rate, 0, rate / 4);
    };
    const double white = noise("None", 0);
    const double low = noise("LowPass", 300);
    const double high = noise("HighPass", 6000);
    // Ratios are compared instead of exact rates, because the crossing rate of noise only roughly
    // follows the cutoff.
    EXPECT_LT(low, white / 5);
    EXPECT_GT(high, low * 5);
    EXPECT_GT(white, 5000);
}

TEST(Synth, SeedPicksTheNoise) {
    SynthRecipe a = Recipe({Layer("Noise", 0.1f, 0)});
    SynthRecipe b = a;
    // The seed is the only difference between the two recipes, so it alone must account for the
    // different samples.
    b.Seed = 2;
    EXPECT_NE(engine::Synthesize(a), engine::Synthesize(b));
}

TEST(Synth, GainSetsThePeakAndNeverPassesFullScale) {
    for (float gain : {0.25f, 1.0f, 4.0f}) {
        SCOPED_TRACE(gain);
        SynthLayer loud = Layer("Square", 0.1f, 100);
        loud.Volume = 1000;
        SynthRecipe r = Recipe({loud, Layer("Saw", 0.1f, 150)});
        r.Gain = gain;
        auto s = engine::Synthesize(r);
        // Gain 0.25 peaks near 8192, while 1 and 4 both peak at 32767. The layer volume of 1000
        // must not show in the result.
        EXPECT_NEAR(Peak(s), std::min(gain, 1.0f) * 32767, 2.0);
    }
}

TEST(Synth, NothingToPlayIsSilence) {
    // No layers means no samples at all, whereas a layer of volume 0 still takes up its time: 0.1
    // s * 22050 = 2205 zero samples.
    EXPECT_TRUE(engine::Synthesize(Recipe({})).empty());
    SynthLayer quiet = Layer("Sine", 0.1f);
    quiet.Volume = 0;
    auto s = engine::Synthesize(Recipe({quiet}));
    EXPECT_EQ(s.size(), 2205u);
    EXPECT_EQ(Peak(s), 0);
}

TEST(Synth, BadRecipesAreRefused) {
    // An unknown wave, an unknown filter and a sample rate of 0 must each throw instead of
    // yielding a clip.
    EXPECT_THROW(engine::Synthesize(Recipe({Layer("Whistle", 0.1f)})), std::invalid_argument);
    SynthLayer l = Layer("Noise", 0.1f);
    l.Filter = "Notch";
    EXPECT_THROW(engine::Synthesize(Recipe({l})), std::invalid_argument);
    EXPECT_THROW(engine::Synthesize(Recipe({Layer("Sine", 0.1f)}, 0)), std::invalid_argument);
}
