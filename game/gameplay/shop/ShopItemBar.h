#pragma once
#include "engine/assets/Reflect.h"
#include "engine/ui/Image.h"
#include "engine/scene/Component.h"

namespace skyace {

// A stat bar: a value in 0..1 shown as an image's fill.
class ShopItemBar : public engine::Component {
    SKY_TYPE(ShopItemBar, engine::Component)
public:
    struct InternalSettings {
        engine::Ref<engine::Image> bar;
        void Reflect(engine::Reflector& r) { r.Field("bar", bar); }
    };

    // Values below 0 show an empty bar, above 1 a full one.
    void ApplyValue(float value);
    float Value() const;

    void Reflect(engine::Reflector& r) override { r.Field("_internalSettings", _internalSettings); }

private:
    InternalSettings _internalSettings;
};

} // namespace skyace
