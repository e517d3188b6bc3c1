/*
 * Drives an AudioSource against a RecordingAudio backend and reads back the volume, pan and stops
 * each voice received. The fixture sets up one listener, one source and a half-second clip, so a
 * test only has to move objects, call Play and look at the recorder. Changes made during playback
 * are read after Frames has run, since the source passes them on as frames advance. The final test
 * calls the recorder without an engine to check the limits on volume and pan.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "support/EngineFixture.h"
#include "support/RecordingAudio.h"

using engine::AudioListener;
using engine::AudioSource;
using engine::Vector3;
using testing_support::RecordingAudio;

namespace {

engine::SynthRecipe Tone(float seconds) {
    engine::SynthRecipe r;
    r.SampleRate = 8000;
    engine::SynthLayer l;
    l.Duration = seconds;
    r.Layers.push_back(l);
    return r;
}

} // namespace

class AudioSourceTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto a = std::make_unique<RecordingAudio>();
        // Taken before the move: afterwards the engine owns the recorder and the tests reach it
        // only through this pointer.
        audio = a.get();
        engine().SetAudio(std::move(a));
        listenerObject = scene().CreateObject("Listener");
        listener = listenerObject->AddComponent<AudioListener>();
        // Sets the scale of the pan cases: 20 units to the side is 20 / 40 = 0.5.
        listener->panRange = 40;
        sourceObject = scene().CreateObject("Source");
        source = sourceObject->AddComponent<AudioSource>();
        source->clip = engine::Ref<engine::AudioClip>(&clip);
    }

    engine::AudioClip clip{"Tone", Tone(0.5f)};
    RecordingAudio* audio = nullptr;
    engine::GameObject* listenerObject = nullptr;
    AudioListener* listener = nullptr;
    engine::GameObject* sourceObject = nullptr;
    AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, PansTowardTheSideOfTheListenerItIsOn) {
    struct Case {
        const char* what;
        float listenerYaw;
        Vector3 at;
        float blend;
        float pan;
    };
    // Expected pan is the sideways offset / 40, held to -1..1, times the blend. So 200 gives 5,
    // held to 1, and 20 at blend 0.5 gives 0.25. The z of 5 in the first two cases must not
    // matter, and a listener yaw of 180 swaps the sides.
    const Case cases[] = {
        {"right, fully spatial", 0, {20, 0, 5}, 1, 0.5f},
        {"left, fully spatial", 0, {-20, 0, 5}, 1, -0.5f},
        {"far right is only right", 0, {200, 0, 0}, 1, 1.0f},
        {"half spatial", 0, {20, 0, 0}, 0.5f, 0.25f},
        {"not spatial", 0, {20, 0, 0}, 0, 0.0f},
        {"listener turned around", 180, {20, 0, 0}, 1, -0.5f},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        listenerObject->transform().SetLocalEulerAngles({0, c.listenerYaw, 0});
        sourceObject->transform().SetPosition(c.at);
        source->spatialBlend = c.blend;
        source->volume = 0.7f;
        source->Play();
        EXPECT_NEAR(audio->Last().pan, c.pan, 1e-4);
        // Panning must leave the volume as set, even at full blend.
        EXPECT_FLOAT_EQ(audio->Last().volume, 0.7f);
        EXPECT_EQ(audio->Last().clip, "Tone");
    }
}

TEST_F(AudioSourceTest, PanFollowsTheSourceWhileItPlays) {
    source->spatialBlend = 1;
    sourceObject->transform().SetPosition({20, 0, 0});
    source->Play();
    Frames(1);
    // A frame without changes must not send the voice a redundant update.
    EXPECT_EQ(audio->Last().adjustments, 0); // nothing moved
    sourceObject->transform().SetPosition({-20, 0, 0});
    Frames(1);
    EXPECT_NEAR(audio->Last().pan, -0.5f, 1e-4);
    source->volume = 0.2f;
    Frames(1);
    EXPECT_FLOAT_EQ(audio->Last().volume, 0.2f);
}

TEST_F(AudioSourceTest, PlaysForTheClipLengthInGameTime) {
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    // Four frames reach 0.4 s of the 0.5 s clip; two more reach 0.6 s, past its end.
    Frames(4, 0.1f);
    EXPECT_TRUE(source->isPlaying());
    Frames(2, 0.1f);
    EXPECT_FALSE(source->isPlaying());
    // After its end the voice is not touched again.
    source->spatialBlend = 1;
    // With full blend this move would change the pan, so an untouched count proves the source has
    // let go of the voice.
    sourceObject->transform().SetPosition({30, 0, 0});
    Frames(1);
    EXPECT_EQ(audio->Last().adjustments, 0);
    EXPECT_EQ(audio->Last().stops, 0);
}

TEST_F(AudioSourceTest, DeactivatingOrReplayingStopsTheSound) {
    source->Play();
    auto first = audio->started.back();
    source->Play();
    // Looked up by its own handle, because Last() now means the second voice, the one that
    // deactivation stops below.
    EXPECT_EQ(audio->voices[first].stops, 1);
    sourceObject->SetActive(false);
    EXPECT_EQ(audio->Last().stops, 1);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, NoClipIsADataErrorAndNoSound) {
    testing_support::LogCapture log;
    source->clip = nullptr;
    source->Play();
    EXPECT_EQ(audio->playCount, 0);
    EXPECT_TRUE(log.ContainsError("has no clip"));
}

TEST_F(AudioSourceTest, ListenerVolumeIsGlobalAndSurvivesABackendChange) {
    AudioListener::SetVolume(0.25f);
    EXPECT_FLOAT_EQ(audio->ListenerVolume(), 0.25f);
    // The recorder is replaced here, so audio must not be used after this line; the volume is read
    // from the listener instead.
    engine().SetAudio(std::make_unique<engine::Audio>());
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.25f);
}

TEST(Audio, ClampsWhatItIsGiven) {
    RecordingAudio a;
    engine::AudioClip clip("c", 8000, std::vector<int16_t>(8, 0));
    struct Case {
        float volume, pan, playedVolume, playedPan;
    };
    // Volume is held to 0..1 and pan to -1..1, so {2, -3} plays as {1, -1}; NaN becomes 0 for
    // both.
    const Case cases[] = {{0.5f, 0.5f, 0.5f, 0.5f}, {2, -3, 1, -1}, {-1, 7, 0, 1}, {NAN, NAN, 0, 0}};
    for (auto& c : cases) {
        a.Play(clip, c.volume, c.pan);
        EXPECT_FLOAT_EQ(a.Last().volume, c.playedVolume);
        EXPECT_FLOAT_EQ(a.Last().pan, c.playedPan);
    }
    EXPECT_EQ(a.playCount, 4);
    EXPECT_EQ(a.voices.size(), 4u); // each play its own voice
    for (float v : {-1.0f, 2.0f, float(NAN)}) {
        a.SetListenerVolume(v);
        EXPECT_GE(a.ListenerVolume(), 0.0f);
        EXPECT_LE(a.ListenerVolume(), 1.0f);
    }
}
