#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "game/gameplay/shop/ShopView.h"
#include "game/gameplay/shop/StartView.h"
#include "game/gameplay/shop/ViewAircraft.h"
#include "game/ui/components/ViewManager.h"
#include "support/ShippedGameFixture.h"

using namespace skyace;
using testing_support::Rgb;

namespace {

// The shipped hangar and shop drawn in a real window: the 3D aircraft must show in the preview's
// place over the screens' backdrop, at a phone's two common sizes.
class HangarDrawTest : public testing_support::ShippedGameTest {
protected:
    static bool Backdrop(Rgb c) { return std::abs(c.r - 0x10) + std::abs(c.g - 0x1a) + std::abs(c.b - 0x2e) < 24; }
    // Pixels of a row (fraction from the top) that are not the backdrop, within the middle 80 %.
    int Drawn(float row) {
        int n = 0;
        for (int x = width() / 10; x < width() * 9 / 10; ++x)
            if (!Backdrop(At(x, static_cast<int>(row * height())))) ++n;
        return n;
    }
    // The preview's centre on the screen, as a fraction from the top.
    float PreviewRow(ViewAircraft& preview) {
        return 1.0f - preview.transform().position().y / static_cast<float>(height());
    }
};

} // namespace

TEST_P(HangarDrawTest, TheHangarShowsTheAircraftOverItsBackdrop) {
    auto* start = dynamic_cast<StartView*>(manager->Live("StartView"));
    ASSERT_NE(start, nullptr);
    ASSERT_NE(start->viewAircraft(), nullptr);
    Frame();
    Save("hangar");
    const float row = PreviewRow(*start->viewAircraft());
    EXPECT_GT(row, 0.1f);
    EXPECT_LT(row, 0.4f);
    EXPECT_GT(Drawn(row), width() / 5) << "the aircraft across the preview";
    EXPECT_TRUE(Backdrop(AtFraction(0.02f, row))) << "the backdrop beside it";
}

TEST_P(HangarDrawTest, TheShopShowsTheAircraftAndShrinksItWhenLeft) {
    manager->Push("ShopView");
    for (int i = 0; i < 20; ++i) Frame();
    auto* shop = dynamic_cast<ShopView*>(manager->Live("ShopView"));
    ASSERT_NE(shop, nullptr);
    Save("shop");
    const float row = PreviewRow(*shop->viewAircraft());
    EXPECT_GT(Drawn(row), width() / 5);
    engine::Ref<engine::Transform> shopPreview(&shop->viewAircraft()->transform());
    shop->Pop();
    Frame();
    Frame();
    ASSERT_TRUE(shopPreview);
    const float early = shopPreview->localScale().x;
    Frame();
    Frame();
    ASSERT_TRUE(shopPreview);
    EXPECT_LT(early, StartView::PreviewScale);
    EXPECT_LT(shopPreview->localScale().x, early);
    auto* start = dynamic_cast<StartView*>(manager->Live("StartView"));
    ASSERT_NE(start, nullptr);
    EXPECT_GT(start->viewAircraft()->transform().localScale().x, 0.0f) << "the new hangar's aircraft grows meanwhile";
}

INSTANTIATE_TEST_SUITE_P(PhoneSizes, HangarDrawTest, ::testing::Values(540, 1080));
