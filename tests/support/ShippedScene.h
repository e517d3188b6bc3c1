#pragma once
#include <string>

#include "game/core/CoreEngine.h"
#include "game/ui/components/ViewManager.h"
#include "support/EngineFixture.h"

namespace testing_support {

// The shipped game's scene without a window, past the consent window and on the hangar, driven as a
// player would through its screens' buttons.
class ShippedSceneTest : public EngineTest {
protected:
    std::string AssetsDir() const override;
    void SetUp() override;
    // Frames stepped after the scene loads, before the test starts.
    virtual int SettleFrames() const { return 1; }

    skyace::CoreEngine& Core();
    skyace::IEntitiesAccessible& Entities() { return Core().Entities(); }
    // Presses the button on the named object inside `within` (a test failure when there is none shown).
    void Click(engine::Component& within, const std::string& object);

    skyace::ViewManager* manager = nullptr;
};

} // namespace testing_support
