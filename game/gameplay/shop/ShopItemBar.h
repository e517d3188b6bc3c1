#pragma once
#include "engine/assets/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"

namespace skyace {

// A stat bar: one value shown as the fill of an image, clamped to 0..1.
class ShopItemBar : public engine::Component {
    SKY_TYPE(ShopItemBar, engine::Component)
public:
    struct InternalSettings {
        engine::Ref<engine::Image> bar;
        void Reflect(engine::Reflector& r) { r.Field("bar", bar); }
    };

    // Below 0 (or not a number) shows an empty bar, above 1 a full one.
    void ApplyValue(float value);
    // The fill shown; 0 without a bar image.
    float Value() const;

    void Reflect(engine::Reflector& r) override { r.Field("_internalSettings", _internalSettings); }
    void OnValidate() override;

    InternalSettings _internalSettings;
};

} // namespace skyace
