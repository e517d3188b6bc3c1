/*
 * Clamps a stat to 0..1 and writes it into an image's fill; the component keeps no copy, so Value
 * reads the number back from the image.
 */
#include "game/gameplay/shop/ShopItemBar.h"

#include <cmath>

#include "engine/assets/AssetError.h"
#include "engine/scene/GameObject.h"

namespace skyace {

void ShopItemBar::ApplyValue(float value) {
    float fill = value > 1 ? 1.0f : (value > 0 ? value : 0.0f); // NaN fails both tests: empty
    if (engine::Image* image = _internalSettings.bar.get()) image->fillAmount = fill;
}

float ShopItemBar::Value() const {
    engine::Image* image = _internalSettings.bar.get();
    return image ? image->fillAmount : 0.0f;
}

void ShopItemBar::OnValidate() {
    // ApplyValue and Value pass over a missing image silently, so an unset reference is reported
    // here.
    if (!_internalSettings.bar.IsSet())
        throw engine::AssetError("ShopItemBar on '" + gameObject().name + "': _internalSettings.bar is not set");
}

} // namespace skyace
