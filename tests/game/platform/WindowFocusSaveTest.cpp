/*
 * Runs the game in a window and counts the save files on disk to see when they are written. Events
 * go into the SDL queue and are taken up by the next Frame, or by RunMainLoop when the window
 * closes.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/platform/Files.h"
#include "engine/platform/MainLoop.h"
#include "support/GlFixture.h"

using namespace engine;

namespace {
const char* const SaveFiles[] = {"MoneyStorage.save", "ShopStorage.save", "PlayerStorage.save"};

void PushWindowEvent(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = id;
    SDL_PushEvent(&e);
}
} // namespace

// The game in a window: the storages write their files when the window loses focus and when the
// game quits, and at no other time.
class WindowFocusSaveTest : public testing_support::GlTest {
protected:
    std::string AssetsDir() const override { return SKYACE_ASSETS_DIR; }
    void SetUp() override {
        GlTest::SetUp();
        engine().LoadScene("Game");
        Frame();
        // The saves are removed and the queue is emptied last, so that neither an earlier write
        // nor a focus event from opening the window counts in a test.
        RemoveSaves();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void RemoveSaves() {
        for (const char* f : SaveFiles) std::remove(m_DataDir.File(f).c_str());
    }
    int SavesPresent() const {
        int n = 0;
        for (const char* f : SaveFiles) n += files::Exists(m_DataDir.File(f)) ? 1 : 0;
        return n;
    }
};

TEST_F(WindowFocusSaveTest, LosingFocusSavesAndRegainingItWritesNothing) {
    Frame();
    EXPECT_EQ(SavesPresent(), 0) << "frames alone write nothing";
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    Frame();
    EXPECT_EQ(SavesPresent(), 3);

    // Removed again, so that a file found below must have been written after the focus came back.
    RemoveSaves();
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(SavesPresent(), 0);
}

TEST_F(WindowFocusSaveTest, ClosingTheWindowSavesOnShutdown) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    LoopSettings settings;
    // Ends the loop even if the quit goes unnoticed; r.quit then tells the two endings apart.
    settings.maxFrames = 100;
    LoopResult r = RunMainLoop(engine(), *backend, settings);
    EXPECT_TRUE(r.quit);
    EXPECT_EQ(SavesPresent(), 0) << "the loop itself does not save";
    engine().Shutdown();
    EXPECT_EQ(SavesPresent(), 3);
}
