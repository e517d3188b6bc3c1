/*
 * Drives the SDL backend with events pushed into SDL's own queue and checks what the engine makes
 * of them. The fixture places a probe component in the scene that logs focus and pause
 * notifications, and Pump lets the backend drain the queue into the engine. Other tests run the
 * main loop until a quit event, read a saved screenshot back pixel by pixel, and resolve the save
 * folder under changed environment variables.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/MainLoop.h"
#include "engine/platform/sdl/SdlImage.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "support/GlFixture.h"

using namespace engine;

namespace {
// Writes down the focus and pause notifications it gets, in order.
class FocusProbe : public Component {
    SKY_TYPE(FocusProbe, Component)
public:
    // Points at the fixture's vector and has to be set before the first notification, because the
    // handlers use it unchecked.
    std::vector<std::string>* log = nullptr;
    void OnApplicationFocus(bool focus) override { log->push_back(focus ? "focus" : "blur"); }
    void OnApplicationPause(bool paused) override { log->push_back(paused ? "pause" : "resume"); }
};

void PushWindowEvent(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = id;
    SDL_PushEvent(&e);
}

void PushEvent(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    SDL_PushEvent(&e);
}
} // namespace

class SdlBackendTest : public testing_support::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        probe = scene().CreateObject("Probe")->AddComponent<FocusProbe>();
        probe->log = &log;
        // Without this, focus events from the window's opening could land in the log and upset the
        // exact comparisons.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT); // what the window sent at opening
    }
    void Pump() { backend->PumpEvents(engine()); }
    FocusProbe* probe = nullptr;
    std::vector<std::string> log;
};

TEST_F(SdlBackendTest, WindowFocusEventsReachTheSceneOnlyWhenFocusChanges) {
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED); // as at start: already focused, nothing to tell
    Pump();
    EXPECT_TRUE(log.empty());
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    Pump();
    EXPECT_FALSE(engine().HasFocus());
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    Pump();
    // The log holds just this pair, so the first gain, which changed nothing, was not passed on.
    EXPECT_EQ(log, (std::vector<std::string>{"blur", "focus"}));
}

TEST_F(SdlBackendTest, GoingToTheBackgroundLosesFocusThenPausesAndComingBackUndoesBoth) {
    PushEvent(SDL_APP_WILLENTERBACKGROUND);
    Pump();
    EXPECT_TRUE(backend->Suspended());
    EXPECT_EQ(backend->NextFrameDelta(engine()), 0.0f) << "no game time passes in the background";
    PushEvent(SDL_APP_DIDENTERFOREGROUND);
    Pump();
    EXPECT_FALSE(backend->Suspended());
    // Coming back mirrors going away: focus is lost before the pause and regained after the
    // resume.
    EXPECT_EQ(log, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));
}

TEST_F(SdlBackendTest, QuitEndsTheLoopAndShuttingDownLosesFocus) {
    int frames = 0;
    LoopSettings settings;
    // Only a bound: if the quit event went unnoticed, the test would fail after 1000 frames
    // instead of running on.
    settings.maxFrames = 1000;
    settings.onFrame = [&](float) {
        // Pushed from within the third frame. The loop has to see it before it counts a fourth,
        // hence three frames below.
        if (++frames == 3) PushEvent(SDL_QUIT);
    };
    LoopResult r = RunMainLoop(engine(), *backend, settings);
    EXPECT_TRUE(r.quit);
    EXPECT_EQ(r.frames, 3);
    EXPECT_TRUE(log.empty());
    engine().Shutdown();
    EXPECT_EQ(log, (std::vector<std::string>{"blur"})) << "so everything that saves on focus loss saves";
}

TEST_F(SdlBackendTest, ScreenSizeFollowsTheDrawableSize) {
    Pump();
    Vector2 size = backend->DrawableSize();
    EXPECT_EQ(size, Vector2(90, 160));
    EXPECT_EQ(Camera::ScreenSize(), size);
    EXPECT_EQ(engine().input().screenSize, size);
}

TEST_F(SdlBackendTest, AScreenshotIsAPngOfTheFrame) {
    // The camera stands at z = -5 and the box at the origin, so the box covers the middle of the
    // picture and leaves the corners to the background. Being unlit, it shows its exact colour.
    LoadObjects({{{"name", "Camera"}, {"position", {0, 0, -5}},
                  {"components", {{{"type", "Camera"}, {"clearFlags", 1}, {"backgroundColor", {0, 0, 1, 1}}}}}},
                 {{"name", "Box"},
                  {"components",
                   {{{"type", "MeshRenderer"}, {"primitives", {{{"shape", 0}}}},
                     {"materials", {{{"color", {1, 0, 0, 1}}, {"unlit", true}}}}}}}}});
    EXPECT_FALSE(backend->SaveScreenshot(m_DataDir.File("early.png"))) << "nothing presented yet";
    Pump();
    // The step comes before Present, which is what gives SaveScreenshot a frame to write; the
    // attempt above, with nothing presented, had to fail.
    engine().Step(0.02f);
    backend->Present(engine());
    std::string path = m_DataDir.File("shot.png");
    ASSERT_TRUE(backend->SaveScreenshot(path));
    std::string error;
    auto image = LoadPng(path, &error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->width, 90);
    EXPECT_EQ(image->height, 160);
    // Pixels lie row by row with four bytes each, red first and alpha last. Pixel (45, 80) starts
    // at byte (80 * 90 + 45) * 4 = 28980.
    auto px = [&](int x, int y) { return image->pixels.data() + (static_cast<size_t>(y) * image->width + x) * 4; };
    EXPECT_EQ(px(45, 80)[0], 255) << "the unlit red box at the centre";
    EXPECT_EQ(px(45, 80)[2], 0);
    EXPECT_EQ(px(2, 2)[2], 255) << "the blue background in the corner";
    EXPECT_EQ(px(2, 2)[3], 255);
    EXPECT_FALSE(backend->SaveScreenshot(m_DataDir.File("no/such/folder/shot.png")));
}

TEST_F(SdlBackendTest, SavesGoToSdlsUserFolderUnlessTheEnvironmentWouldMisplaceThem) {
    testing_support::TempDir home;
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied at once, since a later setenv may invalidate the pointer getenv returned. After that,
    // old only tells whether the variable was set.
    std::string saved = old ? old : "";
    const char* oldHome = std::getenv("HOME");
    std::string savedHome = oldHome ? oldHome : "";
    setenv("HOME", home.path().c_str(), 1); // the fallback creates folders there
    setenv("XDG_DATA_HOME", home.path().c_str(), 1);
    EXPECT_EQ(SdlBackend::UserDataDirectory("Org", "App"), home.path() + "/Org/App/");
    // A relative path would depend on the working directory, so the backend is expected to pass
    // over it and use .local/share under HOME.
    setenv("XDG_DATA_HOME", "relative/dir", 1);
    std::string fallback = SdlBackend::UserDataDirectory("Org", "App");
    EXPECT_EQ(fallback.find("relative"), std::string::npos);
    EXPECT_EQ(fallback, home.path() + "/.local/share/Org/App/");
    // The environment belongs to the whole process, so later tests would see the temporary folder.
    // The checks above are EXPECTs, so a failed one still gets here.
    setenv("HOME", savedHome.c_str(), 1);
    if (old) setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
}
