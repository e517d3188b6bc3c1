#pragma once
#include <string>

#include "game/ui/components/ViewManager.h"
#include "support/GlFixture.h"

namespace testing_support {

// The shipped game in a real window at a phone's portrait size (the parameter is its width), past the
// consent window and on its first screen. With SKYACE_SCREENSHOT_DIR set, Save also writes the frame
// there as a PNG file.
class ShippedGameTest : public GlTest, public ::testing::WithParamInterface<int> {
protected:
    std::string AssetsDir() const override;
    engine::WindowSettings Window() const override;
    void SetUp() override;
    void Save(const std::string& name);

    skyace::ViewManager* manager = nullptr;
};

} // namespace testing_support
