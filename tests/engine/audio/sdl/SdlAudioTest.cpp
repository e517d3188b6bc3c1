#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <cstdlib>
#include <vector>
#include <optional>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/sdl/SdlAudio.h"
#include "support/EngineFixture.h"

using engine::Audio;
using engine::AudioClip;
using engine::SdlAudio;

namespace {

// Sets an environment variable for one test and puts the old value back afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_Name(name) {
        if (const char* old = std::getenv(name)) m_Old = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (m_Old)
            setenv(m_Name.c_str(), m_Old->c_str(), 1);
        else
            unsetenv(m_Name.c_str());
    }

private:
    std::string m_Name;
    std::optional<std::string> m_Old;
};

// Long enough to be still sounding when the test looks (the dummy device plays in real time).
AudioClip LongTone() {
    engine::SynthRecipe r;
    r.SampleRate = 8000;
    engine::SynthLayer l;
    l.Duration = 5;
    r.Layers.push_back(l);
    return AudioClip("Long", r);
}

} // namespace

TEST(SdlAudio, PlaysOnTheDummyDevice) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    std::string error;
    auto audio = SdlAudio::Open(&error);
    ASSERT_TRUE(audio) << error;
    EXPECT_TRUE(audio->IsAudible());
    AudioClip tone = LongTone();

    Audio::Voice a = audio->Play(tone, 0.5f, -0.3f);
    Audio::Voice b = audio->Play(tone, 1.0f, 0.8f);
    EXPECT_NE(a, Audio::NoVoice);
    EXPECT_NE(b, Audio::NoVoice);
    EXPECT_NE(a, b);
    EXPECT_EQ(audio->ActiveVoices(), 2);
    audio->SetVoice(a, 0.1f, 0.5f);
    audio->Stop(a);
    EXPECT_EQ(audio->ActiveVoices(), 1);
    audio->Stop(a); // already ended: nothing happens
    audio->Stop(Audio::NoVoice);
    audio->SetVoice(12345, 1, 0); // never started
    EXPECT_EQ(audio->ActiveVoices(), 1);

    // The listener's volume is the mixer's master volume.
    audio->SetListenerVolume(0);
    EXPECT_EQ(Mix_MasterVolume(-1), 0);
    audio->SetListenerVolume(1);
    EXPECT_EQ(Mix_MasterVolume(-1), MIX_MAX_VOLUME);
}

TEST(SdlAudio, BusyChannelsGrowUntilTheLimitThenSoundsAreDropped) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    auto audio = SdlAudio::Open();
    ASSERT_TRUE(audio);
    audio->maxCopies = 0; // no cap on copies: only the channels limit
    AudioClip tone = LongTone();
    int started = 0;
    for (int i = 0; i < 200; ++i)
        started += audio->Play(tone) != Audio::NoVoice ? 1 : 0;
    EXPECT_EQ(started, audio->Channels());
    EXPECT_GE(started, 64);
    EXPECT_EQ(audio->ActiveVoices(), started);
    EXPECT_EQ(audio->playCount, 200);
}

TEST(SdlAudio, AnEmptyClipPlaysNothing) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    auto audio = SdlAudio::Open();
    ASSERT_TRUE(audio);
    AudioClip empty("Empty", 8000, {});
    EXPECT_EQ(audio->Play(empty), Audio::NoVoice);
    EXPECT_EQ(audio->ActiveVoices(), 0);
}

TEST(SdlAudio, PastTheCapANewCopyTakesOverTheOldest) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    auto audio = SdlAudio::Open();
    ASSERT_TRUE(audio);
    ASSERT_EQ(audio->maxCopies, 4);
    AudioClip tone = LongTone();
    AudioClip other = LongTone();
    std::vector<Audio::Voice> voices;
    for (int i = 0; i < 6; ++i)
        voices.push_back(audio->Play(tone));
    for (Audio::Voice v : voices)
        EXPECT_NE(v, Audio::NoVoice);
    EXPECT_EQ(audio->ActiveVoices(), 4);
    // Another clip has a cap of its own.
    audio->Play(other);
    EXPECT_EQ(audio->ActiveVoices(), 5);
    // The two oldest were the ones cut: stopping them changes nothing, stopping the newest does.
    audio->Stop(voices[0]);
    audio->Stop(voices[1]);
    EXPECT_EQ(audio->ActiveVoices(), 5);
    audio->Stop(voices[5]);
    EXPECT_EQ(audio->ActiveVoices(), 4);
}

namespace {
// Counts what the mixer asks of it and plays a quiet hum.
class CountingGenerator : public engine::AudioGenerator {
public:
    std::atomic<int> frames{0};
    void Render(float* out, int n, int) override {
        for (int i = 0; i < n; ++i)
            out[i] = 0.1f;
        frames += n;
    }
};
} // namespace

TEST(SdlAudio, LoopsAndGeneratorsSoundUntilStopped) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    auto audio = SdlAudio::Open();
    ASSERT_TRUE(audio);
    engine::SynthRecipe r;
    r.SampleRate = 8000;
    r.Layers.push_back(engine::SynthLayer{});
    AudioClip blip("Blip", r); // a tenth of a second
    Audio::Voice loop = audio->PlayLoop(blip);
    auto generator = std::make_shared<CountingGenerator>();
    Audio::Voice gen = audio->PlayGenerator(generator, 0.5f, 0.2f);
    ASSERT_NE(loop, Audio::NoVoice);
    ASSERT_NE(gen, Audio::NoVoice);
    EXPECT_EQ(audio->PlayGenerator(nullptr), Audio::NoVoice);
    // Well past the blip's length the loop still sounds, and the mixer keeps asking the generator.
    SDL_Delay(300);
    EXPECT_EQ(audio->ActiveVoices(), 2);
    EXPECT_GT(generator->frames.load(), 4000);
    audio->Stop(gen);
    int after = generator->frames.load();
    SDL_Delay(100);
    EXPECT_EQ(generator->frames.load(), after);
    // The backend let go of the generator once stopped.
    EXPECT_EQ(generator.use_count(), 1);
    audio->Stop(loop);
    EXPECT_EQ(audio->ActiveVoices(), 0);
}

// No sound card (here: a driver that does not exist): one error line, then silence, no failure.
TEST(SdlAudio, WithoutADeviceTheGameCarriesOnSilent) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    testing_support::LogCapture log;
    std::unique_ptr<Audio> audio = engine::CreateSdlAudio();
    ASSERT_TRUE(audio);
    EXPECT_FALSE(audio->IsAudible());
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(log.ContainsError("carries on silent"));
    AudioClip tone = LongTone();
    for (int i = 0; i < 5; ++i)
        audio->Play(tone);
    audio->SetListenerVolume(0);
    EXPECT_EQ(audio->playCount, 5);
    EXPECT_EQ(log.lines.size(), 1u);
}

// The engine with the SDL backend installed runs a sound through its whole life.
class SdlAudioEngine : public testing_support::EngineTest {};

TEST_F(SdlAudioEngine, InstalledBackendPlaysAndStopsSources) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    engine().SetAudio(engine::CreateSdlAudio());
    auto* sdl = dynamic_cast<SdlAudio*>(&engine().audio());
    ASSERT_NE(sdl, nullptr);
    AudioClip tone = LongTone();
    auto* go = scene().CreateObject("Source");
    auto* source = go->AddComponent<engine::AudioSource>();
    source->clip = engine::Ref<AudioClip>(&tone);
    source->Play();
    EXPECT_EQ(sdl->ActiveVoices(), 1);
    engine::Destroy(go);
    Frames(1);
    EXPECT_EQ(sdl->ActiveVoices(), 0);
}
