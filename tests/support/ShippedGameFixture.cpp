#include "support/ShippedGameFixture.h"

#include <cstdlib>

#include "game/gameplay/ux/FirstBattleHints.h"

namespace testing_support {

std::string ShippedGameTest::AssetsDir() const {
    return SKYACE_ASSETS_DIR;
}

engine::WindowSettings ShippedGameTest::Window() const {
    engine::WindowSettings w;
    w.width = GetParam();
    w.height = GetParam() * 16 / 9;
    w.vsync = false;
    return w;
}

void ShippedGameTest::SetUp() {
    GlTest::SetUp();
    engine().prefs().SetInt("gdpr", 1);
    // A player past the first battle's hints: drawn checks look at the game, not at a hint over it.
    engine().prefs().SetInt(skyace::FirstBattleHints::ShownKey, skyace::FirstBattleHints::Count);
    engine().LoadScene("Game");
    for (int i = 0; i < 20; ++i) Frame();
    manager = scene().FindObjectOfType<skyace::ViewManager>();
    ASSERT_NE(manager, nullptr);
}

void ShippedGameTest::Save(const std::string& name) {
    const char* dir = std::getenv("SKYACE_SCREENSHOT_DIR");
    if (!dir) return;
    backend->Present(engine());
    backend->SaveScreenshot(std::string(dir) + "/" + name + "-" + std::to_string(GetParam()) + ".png");
}

} // namespace testing_support
