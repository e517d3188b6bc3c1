/*
 * Starts the shipped scene for a test and presses its buttons by object name.
 */
#include "support/ShippedScene.h"

#include "engine/ui/Button.h"
#include "game/core/StaticInstances.h"

namespace testing_support {

std::string ShippedSceneTest::AssetsDir() const {
    return SKYACE_ASSETS_DIR;
}

void ShippedSceneTest::SetUp() {
    EngineTest::SetUp();
    // Set before LoadScene, so the scene's objects already find it when they start.
    engine().prefs().SetInt("gdpr", 1);
    engine().LoadScene("Game");
    Frames(SettleFrames());
    manager = scene().FindObjectOfType<skyace::ViewManager>();
    ASSERT_NE(manager, nullptr);
}

skyace::CoreEngine& ShippedSceneTest::Core() {
    return *skyace::StaticInstances::GetInstance<skyace::CoreEngine>();
}

void ShippedSceneTest::Click(engine::Component& within, const std::string& object) {
    for (auto* b : within.GetComponentsInChildren<engine::Button>())
        if (b->gameObject().name == object) return b->Press();
    // FAIL ends only this function; the calling test runs on unless it checks for the failure.
    FAIL() << "no button " << object;
}

} // namespace testing_support
