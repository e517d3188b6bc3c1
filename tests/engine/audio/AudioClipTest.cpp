/*
 * Checks how long a clip is and how clips reach an AudioSource from data. The first tests build
 * clips directly, from a recipe or from finished samples, and compare length with sample count
 * over rate. The fixture tests load an object whose clip field is a JSON reference: an asset
 * alone, or an asset plus the entry to pick from a library. Both good references and ones that
 * must fail with AssetError go through the same helper.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundLibrary.h"
#include "support/EngineFixture.h"

using engine::AudioClip;
using engine::AudioSource;
using engine::SoundLibrary;

namespace {

// Only the rate and the layer's duration are set, the rest keeps its defaults; 0.75 s at 8000 Hz
// comes to 6000 samples.
engine::SynthRecipe OneLayer(float seconds, int rate) {
    engine::SynthRecipe r;
    r.SampleRate = rate;
    engine::SynthLayer l;
    l.Duration = seconds;
    r.Layers.push_back(l);
    return r;
}

} // namespace

// A headless run needs the right length without rendering a single sample.
TEST(AudioClip, KnowsItsLengthBeforeRendering) {
    AudioClip clip("Tone", OneLayer(0.75f, 8000));
    EXPECT_EQ(clip.samples(), 6000);
    EXPECT_FLOAT_EQ(clip.length(), 0.75f);
    EXPECT_EQ(clip.frequency(), 8000);
    // Asking for the samples must agree with the count predicted above, and the length must not
    // shift once they exist.
    EXPECT_EQ(clip.Samples().size(), 6000u);
    EXPECT_FLOAT_EQ(clip.length(), 0.75f);
}

TEST(AudioClip, MadeFromSamples) {
    AudioClip clip("Made", 4000, std::vector<int16_t>(1000, 7));
    // 1000 samples / 4000 per second = 0.25 s.
    EXPECT_FLOAT_EQ(clip.length(), 0.25f);
    EXPECT_EQ(clip.Samples().front(), 7);
    EXPECT_EQ(clip.name, "Made");
}

class SoundAssets : public testing_support::EngineTest {
protected:
    // The reference goes through the ordinary object loading, so a bad one surfaces as an
    // exception out of this call and no source is returned.
    AudioSource* SourceWith(const nlohmann::json& clipRef) {
        auto objects =
            LoadObjects({{"name", "S"}, {"components", {{{"type", "AudioSource"}, {"clip", clipRef}}}}});
        return objects.front()->GetComponent<AudioSource>();
    }
};

TEST_F(SoundAssets, FieldsReferToOneClipOfALibrary) {
    AudioSource* a = SourceWith({{"asset", "TestSounds/Clips"}, {"entry", "Half"}});
    AudioSource* b = SourceWith({{"asset", "TestSounds/Clips"}, {"entry", "Half"}});
    AudioSource* c = SourceWith({{"asset", "TestSounds/Clips"}, {"entry", "Short"}});
    ASSERT_TRUE(a->clip);
    EXPECT_EQ(a->clip->name, "Half");
    EXPECT_FLOAT_EQ(a->clip->length(), 0.5f);
    EXPECT_EQ(a->clip.get(), b->clip.get()); // one clip, shared
    EXPECT_EQ(c->clip->name, "Short");
    EXPECT_FLOAT_EQ(c->clip->length(), 0.1f);
}

TEST_F(SoundAssets, AClipCanBeADataAssetOfItsOwn) {
    AudioSource* s = SourceWith({{"asset", "TestSounds/Beep"}});
    ASSERT_TRUE(s->clip);
    EXPECT_FLOAT_EQ(s->clip->length(), 0.25f);
    EXPECT_EQ(s->clip->recipe().Layers.at(0).Wave, "Square");
}

TEST_F(SoundAssets, BadClipReferencesAreDataErrors) {
    struct Case {
        const char* what;
        nlohmann::json ref;
        const char* message;
    };
    std::vector<Case> cases = {
        {"unknown entry", {{"asset", "TestSounds/Clips"}, {"entry", "Nope"}}, "has no entry 'Nope'"},
        {"entry of a template", {{"asset", "TestSounds/Half"}, {"entry", "Half"}}, "has no entry 'Half'"},
        {"a name used twice", {{"asset", "TestSounds/Duplicated"}, {"entry", "Twice"}}, "'Twice' twice"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            SourceWith(c.ref);
            ADD_FAILURE() << "loaded";
        } catch (const engine::AssetError& e) {
            // All three cases throw the same type; only this part of the message shows that the
            // right check fired.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST_F(SoundAssets, LibraryListsItsClips) {
    auto* lib = engine().resources().TryLoadAsset<SoundLibrary>("TestSounds/Clips");
    ASSERT_NE(lib, nullptr);
    EXPECT_EQ(lib->Names(), (std::vector<std::string>{"Half", "Short"}));
    // Asked directly, an unknown name gives null, while the same name in a clip field is an
    // AssetError on load.
    EXPECT_EQ(lib->GetClip("Nope"), nullptr);
}
