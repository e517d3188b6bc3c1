/*
 * Runs the real game scene with the shipped assets and checks what would be heard. Most tests hand
 * the engine a recording audio backend before loading the scene, then read its voice records to
 * see which clips started, whether they loop, how loud they are and whether they stopped. The
 * clips themselves are checked for length, level and a quiet ending, and the user interface is
 * checked for its click sound. One frame is 0.02 s here, so the frame counts stand for game time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/audio/SoundLibrary.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/core/CoreEngine.h"
#include "game/core/StaticInstances.h"
#include "game/sound/SoundBehaviour.h"
#include "game/sound/MusicPlayer.h"
#include "game/sound/SoundSystem.h"
#include "support/EngineFixture.h"
#include "support/RecordingAudio.h"

using namespace skyace;

// The game's own scene and sounds, as shipped.
class ShippedSounds : public testing_support::EngineTest {
protected:
    // Points the fixture at the shipped assets directory, so names such as "Game" and
    // "Sounds/SoundLibrary" resolve to real content.
    std::string AssetsDir() const override { return SKYACE_ASSETS_DIR; }
};

TEST_F(ShippedSounds, GameSceneCarriesTheSoundSystemAfterTheRoot) {
    engine().LoadScene("Game");
    ASSERT_FALSE(scene().Roots().empty());
    // The front root has to be the one with the CoreEngine; the sound system is then looked up
    // through its registration.
    EXPECT_NE(scene().Roots().front()->GetComponent<CoreEngine>(), nullptr);
    ASSERT_TRUE(StaticInstances::HasInstance<SoundSystem>());
    EXPECT_NE(StaticInstances::GetInstance<SoundSystem>()->audioListener(), nullptr);
}

// The hangar has its music from the start; an explosion ducks it, and it swells back afterwards.
TEST_F(ShippedSounds, TheHangarLoopPlaysAndDucksUnderAnExplosion) {
    auto recording = std::make_unique<testing_support::RecordingAudio>();
    // The test keeps a plain pointer because the engine takes ownership. The swap comes before
    // LoadScene so that the music's first voice is recorded too.
    auto* audio = recording.get();
    engine().SetAudio(std::move(recording));
    engine().LoadScene("Game");
    Frames(2);
    auto* music = scene().FindObjectOfType<MusicPlayer>();
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->track(), MusicPlayer::Track::Hangar);
    // The pointer to this record is kept through all the later frames, so the same voice is
    // measured before, during and after the ducking.
    const testing_support::RecordingAudio::VoiceRecord* loop = nullptr;
    for (auto& [id, v] : audio->voices)
        if (v.loops && v.stops == 0) loop = &v;
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(loop->clip, "HangarLoop");
    EXPECT_GT(loop->clipLength, 4.0f);
    EXPECT_NEAR(loop->volume, music->volume, 0.01f);

    auto* sounds = StaticInstances::GetInstance<SoundSystem>();
    sounds->Play("MissleExplosion", &sounds->transform());
    // Ten frames are 0.2 s, by which time the music must have dropped below half its own volume.
    Frames(10);
    EXPECT_LT(loop->volume, music->volume * 0.5f);
    sounds->Play("GunShot", &sounds->transform()); // not loud enough to duck under
    // 150 frames are 3 s, enough for the music to be back within 0.01 of its normal volume.
    Frames(150);
    EXPECT_NEAR(loop->volume, music->volume, 0.01f);
}

// Every sound the game's components name plays an audible clip of a sensible length, and ends.
TEST_F(ShippedSounds, EveryGameSoundPlaysARealClip) {
    auto recording = std::make_unique<testing_support::RecordingAudio>();
    auto* audio = recording.get();
    engine().SetAudio(std::move(recording));
    engine().LoadScene("Game");
    auto* sounds = StaticInstances::GetInstance<SoundSystem>();
    const char* names[] = {"GunShot",         "EnemyGunShot",  "BulletHit", "MissleLaunch",
                           "MissleExplosion", "AircraftDeath", "UIClick"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(sounds->Has(name));
        // The Ref turns empty when the player's life ends, which a raw pointer could not show. The
        // check at the end of the loop depends on it.
        engine::Ref<SoundBehaviour> player(sounds->Play(name, &sounds->transform()));
        Frames(1);
        ASSERT_TRUE(player);
        engine::AudioClip* clip = player->clip();
        ASSERT_NE(clip, nullptr);
        // The newest voice that is not the music.
        const testing_support::RecordingAudio::VoiceRecord* last = nullptr;
        // Going backwards finds the latest start first. Looping voices are skipped because the
        // music is recorded in the same list.
        for (auto it = audio->started.rbegin(); it != audio->started.rend() && !last; ++it)
            if (!audio->voices.at(*it).loops) last = &audio->voices.at(*it);
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(last->clip, clip->name);
        EXPECT_GT(last->volume, 0.1f);
        EXPECT_GE(clip->length(), 0.02f);
        EXPECT_LE(clip->length(), 2.5f);

        const auto& s = clip->Samples();
        // Samples() has to agree with the count the clip reports; the length checks above rest on
        // the clip's own figures.
        ASSERT_EQ(int(s.size()), clip->samples());
        int peak = 0;
        double energy = 0;
        for (int16_t v : s) {
            // Widening to int before abs matters for -32768: it becomes 32768, which the upper
            // limit of 32767 below rejects.
            peak = std::max(peak, std::abs(int(v)));
            energy += double(v) * v;
        }
        EXPECT_GT(peak, 0.3 * 32767);
        EXPECT_LE(peak, 32767);
        // Peak alone would accept one loud spike in silence, so the root mean square is checked as
        // well. It must exceed 0.03 * 32767, about 983, while the peak must exceed about 9830.
        EXPECT_GT(std::sqrt(energy / s.size()), 0.03 * 32767);
        // The last sample must lie within about 327 of zero, so the clip does not break off at a
        // high level.
        EXPECT_LT(std::abs(int(s.back())), 0.01 * 32767);

        // Rounds the clip up to whole frames and adds two for starting and ending. A clip of 0.25
        // s is 12.5 frames, so 13 + 2 = 15 are run.
        Frames(int(std::ceil(clip->length() / 0.02f)) + 2);
        EXPECT_FALSE(player);
    }
    EXPECT_TRUE(sounds->soundBehaviours().empty());
}

TEST_F(ShippedSounds, LibraryEntriesAllRender) {
    auto* lib = engine().resources().TryLoadAsset<engine::SoundLibrary>("Sounds/SoundLibrary");
    ASSERT_NE(lib, nullptr);
    ASSERT_FALSE(lib->Names().empty());
    for (auto& name : lib->Names()) {
        SCOPED_TRACE(name);
        engine::AudioClip* clip = lib->GetClip(name);
        ASSERT_NE(clip, nullptr);
        // Asking for the samples makes each library entry produce its data, including entries that
        // the list of names above does not mention.
        EXPECT_NO_THROW(clip->Samples());
    }
}

// Every control the player taps clicks; a press made by the game's own code does not.
TEST_F(ShippedSounds, TheButtonsAndTogglesThePlayerTapsClick) {
    auto recording = std::make_unique<testing_support::RecordingAudio>();
    auto* audio = recording.get();
    engine().SetAudio(std::move(recording));
    engine().prefs().SetInt("gdpr", 1);
    engine().LoadScene("Game");
    Frames(2);
    auto* events = engine::EventSystem::current();
    ASSERT_NE(events, nullptr);
    // This is a running total over all recorded voices, so the expected values grow from 1 to 2
    // and then stay there.
    auto clicks = [&] {
        int n = 0;
        for (auto& [id, v] : audio->voices) n += v.clip == "UIClick";
        return n;
    };
    // Finds an active object by name and taps the centre of its rectangle. If several match, the
    // last one found is used. A failed ASSERT in here leaves the lambda, not the test.
    auto tap = [&](const char* name) {
        engine::GameObject* g = nullptr;
        for (auto* r : scene().FindObjectsOfType<engine::RectTransform>())
            if (r->gameObject().name == name && r->gameObject().activeInHierarchy()) g = &r->gameObject();
        ASSERT_NE(g, nullptr) << name;
        engine::Vector2 at = g->GetComponent<engine::RectTransform>()->WorldRect().center();
        // Down and Up share a pointer id and a position, which makes them one tap. Going through
        // the event system is what sets this apart from the direct Press further down.
        events->ProcessPointer({engine::PointerPhase::Down, 1, at});
        events->ProcessPointer({engine::PointerPhase::Up, 1, at});
        Frames(1);
    };
    tap("Sound"); // a toggle
    EXPECT_EQ(clicks(), 1);
    tap("Shop"); // a button
    EXPECT_EQ(clicks(), 2);
    // The shop gets 0.6 s to appear before its button is looked for.
    Frames(30);
    bool pressed = false;
    // Press is called directly, past the event system, so the click count must not change.
    for (auto* b : scene().FindObjectsOfType<engine::Button>())
        if (b->gameObject().name == "Back") b->Press(), pressed = true;
    ASSERT_TRUE(pressed) << "the shop's back button";
    Frames(1);
    EXPECT_EQ(clicks(), 2);
}
