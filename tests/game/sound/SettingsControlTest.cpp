/*
 * Loads a settings panel with two toggles and checks both directions: stored choices set the
 * toggles and their facilities when the panel opens, and a tap on a toggle stores the choice and
 * switches its facility. The panel is built as JSON whose parts refer to each other by id, and
 * taps go through screen positions. Vibration is observed through a counting haptics object handed
 * to the engine, sound through the static state of SoundSystem. That static state outlives a test,
 * so TearDown puts it back on.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/platform/Haptics.h"
#include "engine/ui/Toggle.h"
#include "game/sound/SettingsControl.h"
#include "game/sound/SoundSystem.h"
#include "support/UiFixture.h"

using namespace skyace;
using nlohmann::json;
using testing_support::UiNode;
using testing_support::UiRoot;

namespace {

// Counts the pulses that get through to Play. Pulse itself is called on the engine's haptics, so a
// count that stays at 0 shows the pulse was held back before this hook.
class CountingHaptics : public engine::Haptics {
public:
    int played = 0;

protected:
    void Play(engine::HapticType) override { ++played; }
};

// The ref "settings" has to match the id SettingsPanel gives the panel, or the toggle's event has
// no target to call.
json BindTo(const char* method) {
    return json::array({{{"target", {{"ref", "settings"}, {"component", "SettingsControl"}}}, {"method", method}}});
}

// A settings panel: the vibration toggle on the left half of the screen, the sound toggle on the
// right half, each bound to its setter.
json SettingsPanel() {
    // The split at 0.5 decides where the tests tap: x = 270 must land in this left half and x =
    // 810 in the right one.
    json vibrate = UiNode("Vibrate", {{"anchorMin", {0, 0}}, {"anchorMax", {0.5, 1}}},
                          json::array({{{"type", "Image"}}, {{"type", "Toggle"}, {"isOn", true}, {"onValueChanged", BindTo("SetVibrate")}}}));
    json sound = UiNode("Sound", {{"anchorMin", {0.5, 0}}, {"anchorMax", {1, 1}}},
                        json::array({{{"type", "Image"}}, {{"type", "Toggle"}, {"isOn", true}, {"onValueChanged", BindTo("SetSound")}}}));
    // These ids are what m_Vibrate and m_Sound refer to.
    vibrate["id"] = "vibrate";
    sound["id"] = "sound";
    json panel = UiNode("Settings", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}},
                        json::array({{{"type", "SettingsControl"},
                                      {"m_Vibrate", {{"ref", "vibrate"}, {"component", "Toggle"}}},
                                      {"m_Sound", {{"ref", "sound"}, {"component", "Toggle"}}}}}),
                        json::array({vibrate, sound}));
    panel["id"] = "settings";
    return UiRoot(json::array({panel}));
}

} // namespace

class SettingsControlTest : public testing_support::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        auto h = std::make_unique<CountingHaptics>();
        // The raw pointer is taken before the move, which hands ownership to the engine and leaves
        // h empty.
        haptics = h.get();
        engine().SetHaptics(std::move(h));
    }
    void TearDown() override {
        SoundSystem::SetSoundOn(true);
        UiTest::TearDown();
    }
    void Open() {
        LoadObjects(SettingsPanel());
        // The loaded objects get one frame to run before a test looks at them.
        Frames(1);
    }
    engine::Toggle* ToggleOf(const char* name) { return Find(name)->GetComponent<engine::Toggle>(); }

    CountingHaptics* haptics = nullptr;
};

TEST_F(SettingsControlTest, WithNothingStoredBothAreOnAndSaidSo) {
    testing_support::LogCapture log;
    Open();
    EXPECT_TRUE(ToggleOf("Vibrate")->isOn);
    EXPECT_TRUE(ToggleOf("Sound")->isOn);
    EXPECT_TRUE(SoundSystem::SoundOn());
    // A pulse that arrives shows that vibration is really on, beyond what the toggle displays.
    engine().haptics().Pulse(engine::HapticType::Light);
    EXPECT_EQ(haptics->played, 1);
    EXPECT_TRUE(log.Contains("SWITCH VIBRATE => True"));
    EXPECT_TRUE(log.Contains("SWITCH SOUND => True"));
    EXPECT_FALSE(log.Contains("=> False"));
}

TEST_F(SettingsControlTest, AStoredValueOtherThanOneIsOffAndTakesEffectWhenThePanelOpens) {
    for (int stored : {0, 2, -1}) {
        SCOPED_TRACE(stored);
        engine().prefs().SetInt("sound", stored);
        engine().prefs().SetInt("vibrate", stored);
        // Both facilities are forced on first, so finding them off afterwards can only come from
        // the panel reading the stored value.
        SoundSystem::SetSoundOn(true);
        engine().haptics().enabled = true;
        testing_support::LogCapture log;
        Open();
        EXPECT_FALSE(ToggleOf("Sound")->isOn);
        EXPECT_FALSE(ToggleOf("Vibrate")->isOn);
        EXPECT_FALSE(SoundSystem::SoundOn());
        EXPECT_EQ(engine::AudioListener::volume(), 0.0f);
        EXPECT_FALSE(engine().haptics().enabled);
        EXPECT_TRUE(log.Contains("SWITCH SOUND => False"));
        EXPECT_TRUE(log.Contains("SWITCH VIBRATE => False"));
        // The panel must be gone before the next pass, or Find could return the toggles of the old
        // one.
        scene().Destroy(Find("Canvas"));
        Frames(1);
    }
}

TEST_F(SettingsControlTest, FlippingAToggleStoresTheChoiceAndSwitchesTheFacility) {
    Open();
    Tap({270, 960}); // vibration off
    // The default passed here is the opposite of the expected value, so a key that was not written
    // fails the check. The later reads do the same.
    EXPECT_EQ(engine().prefs().GetInt("vibrate", 1), 0);
    engine().haptics().Pulse(engine::HapticType::Heavy);
    engine().haptics().Pulse(engine::HapticType::Selection);
    EXPECT_EQ(haptics->played, 0);
    Tap({270, 960}); // and on again
    engine().haptics().Pulse(engine::HapticType::Medium);
    EXPECT_EQ(haptics->played, 1);
    EXPECT_EQ(engine().prefs().GetInt("vibrate", 0), 1);

    Tap({810, 960}); // sound off
    EXPECT_FALSE(SoundSystem::SoundOn());
    EXPECT_EQ(engine().prefs().GetInt("sound", 1), 0);
}

TEST_F(SettingsControlTest, TheChoiceOutlivesARestart) {
    Open();
    Tap({810, 960});
    Restart();
    // The sound state is static and is set on by hand here, so the off state seen after Open comes
    // from the stored choice.
    SoundSystem::SetSoundOn(true);
    Open();
    EXPECT_FALSE(ToggleOf("Sound")->isOn);
    EXPECT_FALSE(SoundSystem::SoundOn());
    EXPECT_TRUE(ToggleOf("Vibrate")->isOn);
}
