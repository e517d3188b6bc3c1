/*
 * Checks when an aircraft's engine sound starts and stops, and how its pitch and volume follow
 * speed, turning and distance. The fixture swaps the engine's audio for a recorder, so the tests
 * read the voices started, their volume and their stops instead of listening. Aircraft are spawned
 * already flying, and frames must run before a change in flight, pause or audibility shows in the
 * sound. The last test leaves the scene out and examines the samples of the tone generator
 * directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/gameplay/space/PlayerCombatAircraft.h"
#include "game/gameplay/space/SpaceTest.h"
#include "game/sound/EngineSound.h"
#include "game/sound/EngineTone.h"
#include "support/RecordingAudio.h"

using namespace space_testing;
using testing_support::RecordingAudio;

namespace {

class EngineSoundTest : public SpaceTest {
protected:
    void SetUp() override {
        SpaceTest::SetUp();
        auto a = std::make_unique<RecordingAudio>();
        a->audible = true;
        // The raw pointer is taken before ownership moves to the engine, and is valid only while
        // the engine keeps this audio. The swap comes before the scene starts, so the listener and
        // the sounds meet the recorder from the beginning.
        audio = a.get();
        engine().SetAudio(std::move(a));
        StartScene(json::array({{{"name", "Ears"}, {"components", {{{"type", "AudioListener"}}}}}}));
    }
    // Spawns a T under its own type name, gives it speed and a forward heading, and returns its
    // sound. The sound belongs to the aircraft, so the pointer must not be used once that is
    // destroyed.
    template <class T> EngineSound* Flying(engine::Vector3 at, float speed = 9) {
        T* a = Spawn<T>(std::string(T::StaticType().name), at);
        a->Initialize();
        a->ApplySpeed(speed);
        a->ApplyMove(true);
        a->Move({0, 1});
        return a->template GetComponent<EngineSound>();
    }
    // The voice the sound now plays, if any.
    const RecordingAudio::VoiceRecord* Voice(const EngineSound& s) {
        // Goes from the newest voice back to the first generated one that was never stopped.
        // Nothing links a voice to the given sound, so the answer is right only while a single
        // aircraft is sounding.
        for (auto it = audio->started.rbegin(); it != audio->started.rend(); ++it) {
            auto& v = audio->voices.at(*it);
            if (v.generated && v.stops == 0 && s.IsSounding()) return &v;
        }
        return nullptr;
    }
    RecordingAudio* audio = nullptr;
};

} // namespace

TEST_F(EngineSoundTest, ThePlayersEngineSoundsWhileItFliesAndStopsWithIt) {
    EngineSound* sound = Flying<PlayerCombatAircraft>({0, 0, 0});
    ASSERT_NE(sound, nullptr);
    Frames(2);
    ASSERT_TRUE(sound->IsSounding());
    const auto* v = Voice(*sound);
    ASSERT_NE(v, nullptr);
    EXPECT_NEAR(v->volume, sound->volume, 1e-4);
    EXPECT_GT(sound->tone()->loudness(), 0.3f);

    // A game held paused holds the roar too; it comes back with the game.
    engine().HoldGamePause(this);
    Frames(1);
    EXPECT_FALSE(sound->IsSounding());
    engine().ReleaseGamePause(this);
    Frames(1);
    EXPECT_TRUE(sound->IsSounding());

    auto* aircraft = sound->GetComponent<Aircraft>();
    aircraft->ApplyMove(false);
    Frames(1);
    EXPECT_FALSE(sound->IsSounding());
    aircraft->ApplyMove(true);
    Frames(1);
    ASSERT_TRUE(sound->IsSounding());
    // Counted before the aircraft is destroyed, because its sound can no longer be asked
    // afterwards; exactly one further stop must be recorded.
    const int stopsBefore = audio->Stopped();
    engine::Destroy(&aircraft->gameObject());
    Frames(1);
    EXPECT_EQ(audio->Stopped(), stopsBefore + 1);
}

TEST_F(EngineSoundTest, NoRoarIsStartedWhereNothingCanBeHeard) {
    audio->audible = false; // a headless run, or no sound card
    EngineSound* sound = Flying<PlayerCombatAircraft>({0, 0, 0});
    Frames(2);
    EXPECT_FALSE(sound->IsSounding());
    EXPECT_TRUE(audio->started.empty());

    // The same aircraft is still flying, so its sound must start by itself as soon as it can be
    // heard.
    audio->audible = true;
    Frames(1);
    ASSERT_TRUE(sound->IsSounding());
    const int stopsBefore = audio->Stopped();
    audio->audible = false;
    Frames(1);
    EXPECT_FALSE(sound->IsSounding());
    EXPECT_EQ(audio->Stopped(), stopsBefore + 1) << "the voice playing is stopped";
}

TEST_F(EngineSoundTest, PitchAndLoudnessRiseWithSpeedAndWithTheTurn) {
    struct Heard {
        float pitch, loudness;
    };
    // Each measurement uses a fresh aircraft and removes it again, so no bank or speed carries
    // over to the next. The wanted values are copied out before the aircraft goes.
    auto hear = [&](float speed, bool turning) {
        EngineSound* s = Flying<PlayerCombatAircraft>({0, 0, 0}, speed);
        auto* a = s->GetComponent<Aircraft>();
        a->Move(turning ? engine::Vector2{1, 0} : engine::Vector2{0, 1});
        Frames(25); // the bank settles
        Heard h{s->Wanted().pitch, s->Wanted().loudness};
        engine::Destroy(&a->gameObject());
        Frames(1);
        return h;
    };
    // Each pair differs in one thing only: speed 6 against 12 flying straight, then straight
    // against turning at 12.
    Heard slow = hear(6, false), fast = hear(12, false), fastTurning = hear(12, true);
    EXPECT_GT(fast.pitch, slow.pitch * 1.2f);
    EXPECT_GT(fast.loudness, slow.loudness);
    EXPECT_GT(fastTurning.pitch, fast.pitch * 1.1f);
    EXPECT_GT(fastTurning.loudness, fast.loudness + 0.15f);
}

TEST_F(EngineSoundTest, AnEnemysEngineIsFainterWithDistanceAndSilentOutOfRange) {
    struct Case {
        engine::Vector3 at;
        bool sounding;
    };
    std::vector<float> volumes;
    // Distances along x: 5 and 30 are within hearing, 80 is beyond it. Each enemy is destroyed
    // before the next, as Voice() needs.
    for (const Case& c : {Case{{5, 0, 0}, true}, Case{{30, 0, 0}, true}, Case{{80, 0, 0}, false}}) {
        EngineSound* s = Flying<Aircraft>(c.at);
        Frames(1);
        EXPECT_EQ(s->IsSounding(), c.sounding) << c.at.x;
        if (c.sounding) {
            const auto* v = Voice(*s);
            ASSERT_NE(v, nullptr);
            EXPECT_LT(v->volume, s->enemyVolume + 1e-4f);
            EXPECT_GT(v->pan, 0.0f) << "off to the listener's right";
            volumes.push_back(v->volume);
        }
        engine::Destroy(&s->gameObject());
        Frames(1);
    }
    ASSERT_EQ(volumes.size(), 2u);
    // Being fainter is not enough: at 5 units the volume must be more than double that at 30.
    EXPECT_GT(volumes[0], volumes[1] * 2);
}

TEST(EngineTone, NeverSilentWhileLoudNeverPastFullScaleAndGlidesWithoutJumps) {
    skyace::EngineTone tone;
    tone.SetPitch(60);
    tone.SetLoudness(1);
    // One second at 44100 Hz, rendered in two halves with the pitch changed between them. The step
    // check below runs over the join at sample 22050 too, where a jump would show.
    std::vector<float> out(44100);
    tone.Render(out.data(), 22050, 44100);
    tone.SetPitch(140); // a sudden change of throttle
    tone.Render(out.data() + 22050, 22050, 44100);
    float biggestStep = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        EXPECT_LE(std::abs(out[i]), 1.0f);
        if (i > 0) biggestStep = std::max(biggestStep, std::abs(out[i] - out[i - 1]));
    }
    EXPECT_LT(biggestStep, 0.5f);
    // Every hundredth of a second after the fade-in carries sound.
    for (size_t start = 2205; start + 441 <= out.size(); start += 441) {
        // A window of 441 samples lasts 10 ms. Starting at 2205 leaves out the first 50 ms, and
        // the 95 windows that follow reach exactly to the end of the buffer.
        float rms = 0;
        for (size_t i = start; i < start + 441; ++i)
            rms += out[i] * out[i];
        EXPECT_GT(std::sqrt(rms / 441), 0.05f) << "at sample " << start;
    }
    // Out of range settings are held in range.
    tone.SetPitch(1e6f);
    EXPECT_LE(tone.pitch(), 400.0f);
    tone.SetLoudness(std::nanf(""));
    // A NaN loudness counts as zero, which is also what turns the tone down for the render below.
    EXPECT_EQ(tone.loudness(), 0.0f);
    // Turned down, it fades to nothing.
    tone.Render(out.data(), 44100, 44100);
    // Only the last sample is checked, so the fade has the whole second to finish.
    EXPECT_LT(std::abs(out.back()), 1e-3f);
}
