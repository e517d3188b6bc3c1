/*
 * Plays named sounds from a small test table and follows each player from Play to its end. SetUp
 * installs a recording audio backend, then loads a scene with a core and a sound system that
 * shares its object with the listener. Play creates a player under the system at once, but its
 * voice and its place in the system's list come with the next frame. Most timings use the "Half"
 * sound, which lasts 0.5 s, at 0.02 s a frame: it is alive after 23 frames and gone after 27.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "game/core/StaticInstances.h"
#include "game/sound/SoundBehaviour.h"
#include "game/sound/SoundSystem.h"
#include "support/EngineFixture.h"
#include "support/RecordingAudio.h"

using namespace skyace;
using testing_support::RecordingAudio;

namespace {

// Name and template path are separate, so a table can hold the same name twice with different
// templates.
nlohmann::json Row(const std::string& name, const std::string& path) {
    return {{"Name", name}, {"Behaviour", {{"asset", path}}}};
}

// The system's object is moved and turned on purpose. At the origin without rotation, a player
// that ignored its parent would look the same as one placed correctly.
nlohmann::json SoundScene(nlohmann::json rows) {
    return nlohmann::json::array({
        {{"name", "Core"}, {"components", {{{"type", "CoreEngine"}}}}},
        {{"name", "Sounds"},
         {"position", {5, 0, 0}},
         {"rotation", {0, 90, 0}},
         {"components",
          {{{"type", "SoundSystem"}, {"m_SoundBehaviours", rows}}, {{"type", "AudioListener"}}}}},
    });
}

nlohmann::json Table() {
    return {Row("Half", "TestSounds/Half"), Row("Short", "TestSounds/Short"),
            Row("NoSource", "TestSounds/NoSource"), Row("Panned", "TestSounds/Panned")};
}

// Compares by distance with a small tolerance, since positions pass through float transforms, and
// prints the actual position on failure.
void ExpectAt(const engine::Transform& t, engine::Vector3 p) {
    EXPECT_LT(glm::distance(t.position(), p), 1e-4f)
        << t.position().x << ", " << t.position().y << ", " << t.position().z;
}

} // namespace

class SoundSystemTest : public testing_support::EngineTest {
protected:
    // The recorder goes in before the scene is loaded so that it sees every voice. A failed ASSERT
    // here makes the test body be skipped, so the tests can use sounds without checking it.
    void SetUp() override {
        EngineTest::SetUp();
        auto a = std::make_unique<RecordingAudio>();
        audio = a.get();
        engine().SetAudio(std::move(a));
        LoadObjects(SoundScene(Table()));
        ASSERT_TRUE(StaticInstances::HasInstance<SoundSystem>());
        sounds = StaticInstances::GetInstance<SoundSystem>();
    }

    // Matches by identity: two players of the same sound are different entries.
    bool Listed(SoundBehaviour* p) const {
        for (auto& r : sounds->soundBehaviours())
            if (r == p) return true;
        return false;
    }

    RecordingAudio* audio = nullptr;
    SoundSystem* sounds = nullptr;
};

TEST_F(SoundSystemTest, RegistersFindsTheListenerAndInitializes) {
    EXPECT_NE(sounds->audioListener(), nullptr);
    EXPECT_EQ(sounds->Order(), 50);
    Frames(1);
    EXPECT_TRUE(sounds->IsInitialized());
    EXPECT_TRUE(sounds->soundBehaviours().empty());
}

TEST_F(SoundSystemTest, PlayMakesAPlayerUnderTheSystemThatLivesForItsClip) {
    SoundBehaviour* p = sounds->Play("Half");
    ASSERT_NE(p, nullptr);
    // The raw pointer is good for comparing addresses only while the player lives; the Ref is what
    // reports its end.
    engine::Ref<SoundBehaviour> player(p);
    EXPECT_EQ(p->transform().parent(), &sounds->transform());
    EXPECT_EQ(p->transform().localPosition(), engine::Vector3(0));
    EXPECT_LT(engine::math::Angle(p->transform().rotation(), sounds->transform().rotation()), 0.01f);
    EXPECT_FALSE(Listed(p)); // it starts with its first frame

    Frames(1);
    EXPECT_TRUE(Listed(p));
    ASSERT_EQ(audio->started.size(), 1u);
    EXPECT_EQ(audio->Last().clip, "Half");
    EXPECT_FLOAT_EQ(audio->Last().volume, 0.4f);

    Frames(22); // 0.46 s
    EXPECT_TRUE(player);
    EXPECT_TRUE(Listed(p));
    Frames(4); // 0.54 s
    EXPECT_FALSE(player);
    EXPECT_TRUE(sounds->soundBehaviours().empty());
    EXPECT_EQ(audio->Last().stops, 1);
}

// The length is counted in game time, whatever the frame rate.
TEST_F(SoundSystemTest, LifetimeIsGameTimeNotFrames) {
    // The same 0.5 s clip is run at 100, 20 and 10 frames a second.
    for (float dt : {0.01f, 0.05f, 0.1f}) {
        SCOPED_TRACE(dt);
        engine::Ref<SoundBehaviour> player(sounds->Play("Half"));
        const float start = engine().clock().time;
        // The 2 s limit keeps a player that does not end from hanging the test; the upper bound
        // below then fails.
        while (player && engine().clock().time - start < 2.0f)
            Frames(1, dt);
        const float lived = engine().clock().time - start;
        EXPECT_GE(lived, 0.5f - 1e-4f);
        // Two frames of slack are allowed: one because playback begins with the first frame, one
        // because the end is noticed on a whole frame. At dt = 0.1 the player may live from 0.5 to
        // 0.7 s.
        EXPECT_LE(lived, 0.5f + 2 * dt + 1e-4f);
    }
}

TEST_F(SoundSystemTest, UnknownNameRaisesAndMakesNothing) {
    // Counted beforehand, so a player left behind half made by the failed call would show up.
    const size_t children = sounds->transform().childCount();
    // Caught by hand rather than with EXPECT_THROW because the message must name the missing key.
    try {
        sounds->Play("Missing", &sounds->transform());
        FAIL() << "played";
    } catch (const KeyNotFoundError& e) {
        EXPECT_NE(std::string(e.what()).find("'Missing'"), std::string::npos);
    }
    EXPECT_EQ(sounds->transform().childCount(), children);
    Frames(1);
    EXPECT_EQ(audio->playCount, 0);
}

TEST_F(SoundSystemTest, TwoPlaysOfOneNameOverlap) {
    engine::Ref<SoundBehaviour> a(sounds->Play("Half"));
    // The second sound starts ten frames after the first, so their ends can be told apart.
    Frames(10);
    engine::Ref<SoundBehaviour> b(sounds->Play("Half"));
    Frames(1);
    EXPECT_NE(a.get(), b.get());
    EXPECT_TRUE(Listed(a.get()));
    EXPECT_TRUE(Listed(b.get()));
    EXPECT_EQ(audio->voices.size(), 2u);
    // The first player has now run 10 + 1 + 16 = 27 frames, or 0.54 s, and is over; the second has
    // run 17 frames, or 0.34 s. Ten more bring the second to 27 as well.
    Frames(16);
    EXPECT_FALSE(a);
    EXPECT_TRUE(b);
    Frames(10);
    EXPECT_FALSE(b);
}

TEST_F(SoundSystemTest, SoundOnIsTheListenerVolume) {
    EXPECT_TRUE(SoundSystem::SoundOn()); // on from the start
    SoundSystem::SetSoundOn(false);
    EXPECT_FALSE(SoundSystem::SoundOn());
    EXPECT_EQ(audio->ListenerVolume(), 0.0f);
    SoundSystem::SetSoundOn(true);
    EXPECT_EQ(audio->ListenerVolume(), 1.0f);
    // A listener volume of 0.3 still counts as on, so the check is not a comparison with full
    // volume.
    audio->SetListenerVolume(0.3f);
    EXPECT_TRUE(SoundSystem::SoundOn());
}

TEST_F(SoundSystemTest, WithSoundOffPlayersStillRunTheirFullLengthSilently) {
    SoundSystem::SetSoundOn(false);
    engine::Ref<SoundBehaviour> player(sounds->Play("Half"));
    Frames(1);
    // A voice is started even with sound off; the silence comes from the listener volume alone.
    // The player's timing is therefore the same as with sound on.
    ASSERT_EQ(audio->started.size(), 1u);
    EXPECT_EQ(audio->Last().listenerVolume, 0.0f);
    Frames(22);
    EXPECT_TRUE(player);
    Frames(4);
    EXPECT_FALSE(player);
}

TEST_F(SoundSystemTest, FollowsItsTargetAndStaysWhereTheTargetDied) {
    auto* target = scene().CreateObject("Plane");
    target->transform().SetPosition({1, 2, 3});
    engine::Ref<SoundBehaviour> player(sounds->Play("Half", &target->transform()));
    EXPECT_TRUE(player->IsTargetSetted());
    // The position is right before any frame has run, so Play itself places the player on its
    // target.
    ExpectAt(player->transform(), {1, 2, 3}); // at once

    Frames(1);
    target->transform().SetPosition({10, 0, -4});
    // The new position is taken up within the same frame, not one frame late.
    Frames(1);
    ExpectAt(player->transform(), {10, 0, -4});

    engine::Destroy(target);
    Frames(5);
    // Losing the target does not end the sound. The player keeps its last position and finishes
    // its clip: 1 + 1 + 5 + 20 = 27 frames in all.
    EXPECT_TRUE(player);
    ExpectAt(player->transform(), {10, 0, -4});
    EXPECT_EQ(audio->Last().stops, 0);
    Frames(20);
    EXPECT_FALSE(player);
}

TEST_F(SoundSystemTest, APannedPlayerIsHeardFromTheSideItFollows) {
    auto* target = scene().CreateObject("Plane");
    // The listener sits on the sound system's object at (5, 0, 0), facing +x: its right is -z.
    target->transform().SetPosition({5, 0, -20});
    sounds->Play("Panned", &target->transform());
    Frames(1);
    // A positive pan is the right side. With the target at z = -20 it is 0.5, and moving the
    // target to z = 20 flips the sign while the sound is still playing.
    EXPECT_NEAR(audio->Last().pan, 0.5f, 1e-3);
    target->transform().SetPosition({5, 0, 20});
    Frames(1);
    EXPECT_NEAR(audio->Last().pan, -0.5f, 1e-3);
}

TEST_F(SoundSystemTest, DisposeTwiceEndsThePlayerOnce) {
    engine::Ref<SoundBehaviour> player(sounds->Play("Half", &sounds->transform()));
    Frames(1);
    player->Dispose();
    // The second call must do nothing: the voice is stopped once, as the stop count below shows.
    player->Dispose();
    EXPECT_TRUE(player->IsDisposed());
    EXPECT_FALSE(player->IsTargetSetted());
    // Dispose hides the object at once, while the Ref turns empty only after the next frame.
    // Between the two the player can still be asked for its state.
    EXPECT_FALSE(player->gameObject().activeSelf());
    Frames(1);
    EXPECT_FALSE(player);
    EXPECT_TRUE(sounds->soundBehaviours().empty());
    EXPECT_EQ(audio->Last().stops, 1);
    Frames(30); // the playback's own end finds nothing left to do
}

TEST_F(SoundSystemTest, PlayersEndAtOnceWithTheirParent) {
    engine::Ref<SoundBehaviour> a(sounds->Play("Half"));
    engine::Ref<SoundBehaviour> b(sounds->Play("Short"));
    Frames(1);
    // The players are children of the system's object and go with it. Their voices must be stopped
    // on that path too, although neither clip needs to have finished.
    engine::Destroy(&sounds->gameObject());
    Frames(1);
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_EQ(audio->Stopped(), 2);
}

TEST_F(SoundSystemTest, ATemplateWithoutASourceIsGivenOne) {
    engine::Ref<SoundBehaviour> player(sounds->Play("NoSource"));
    ASSERT_NE(player->GetComponent<engine::AudioSource>(), nullptr);
    Frames(1);
    // The player must use the source it was given, and it must be the one found on its own object.
    EXPECT_EQ(player->audioSource(), player->GetComponent<engine::AudioSource>());
    EXPECT_EQ(audio->Last().clip, "Short");
}

// A fixture of its own, because SoundSystemTest loads a valid table in SetUp and would already
// have a registered system.
class SoundSystemTableTest : public testing_support::EngineTest {};

TEST_F(SoundSystemTableTest, ARepeatedNameIsRefusedAndNothingRegisters) {
    // The two rows differ in template but share a name, and the name is the key. The error comes
    // out of loading the scene, before registration.
    EXPECT_THROW(LoadObjects(SoundScene({Row("Half", "TestSounds/Half"), Row("Half", "TestSounds/Short")})),
                 DuplicateKeyError);
    EXPECT_FALSE(StaticInstances::HasInstance<SoundSystem>());
}

// Players come from the template pool: a finished one is the next one played, and it must not
// carry its last sound's target, place, state or listing into the new one.
TEST_F(SoundSystemTest, ARecycledPlayerStartsAfreshAndPlaysItsWholeClip) {
    auto* plane = scene().CreateObject("Plane");
    plane->transform().SetPosition({1, 2, 3});
    // The address is kept for the reuse check below; lastLife tracks the first life of the same
    // object.
    SoundBehaviour* first = sounds->Play("Half", &plane->transform());
    engine::Ref<SoundBehaviour> lastLife(first);
    Frames(27);
    ASSERT_FALSE(lastLife);
    ASSERT_TRUE(sounds->soundBehaviours().empty());

    // Played without a target this time.
    SoundBehaviour* again = sounds->Play("Half");
    ASSERT_EQ(again, first) << "the finished player was not reused";
    engine::Ref<SoundBehaviour> player(again);
    // The address is the same, yet the old Ref stays empty. Code that holds a Ref to a finished
    // sound therefore cannot reach the sound now using that object.
    EXPECT_FALSE(lastLife) << "a handle to the last sound reaches the new one";
    EXPECT_FALSE(again->IsDisposed());
    EXPECT_FALSE(again->IsTargetSetted());
    EXPECT_EQ(again->transform().localPosition(), engine::Vector3(0)) << "left where the last target was";
    EXPECT_EQ(again->transform().parent(), &sounds->transform());
    EXPECT_FALSE(Listed(again)); // listed from its first frame, as a new player
    // The old target is moved before the frame runs, so a player still tied to it would be drawn
    // to (7, 7, 7).
    plane->transform().SetPosition({7, 7, 7});
    Frames(1);
    ExpectAt(again->transform(), sounds->transform().position()); // follows nothing
    EXPECT_TRUE(Listed(again));
    ASSERT_EQ(audio->started.size(), 2u);
    EXPECT_EQ(audio->Last().clip, "Half");
    // A stop left over from the first life must not reach the new voice.
    EXPECT_EQ(audio->Last().stops, 0);
    Frames(22); // 0.46 s: the whole clip again, not what was left of the last one
    EXPECT_TRUE(player);
    Frames(4);
    EXPECT_FALSE(player);
    EXPECT_EQ(audio->Last().stops, 1);
}
