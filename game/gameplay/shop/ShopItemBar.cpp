#include "game/gameplay/shop/ShopItemBar.h"

namespace skyace {

void ShopItemBar::ApplyValue(float value) {
    float fill = value < 0 ? 0.0f : value > 1 ? 1.0f : value;
    if (engine::Image* bar = _internalSettings.bar.get()) bar->fillAmount = fill;
}

float ShopItemBar::Value() const {
    engine::Image* bar = _internalSettings.bar.get();
    return bar ? bar->fillAmount : 0.0f;
}

} // namespace skyace
