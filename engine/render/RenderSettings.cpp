/*
 * Finds the look settings in force and hands their fields to a Reflector by name.
 */
#include "engine/render/RenderSettings.h"

#include "engine/Engine.h"
#include "engine/assets/Reflect.h"

namespace engine {

const RenderSettings& RenderSettings::Current() {
    static const RenderSettings defaults;
    // Without a current engine there is no scene to search, so the static defaults, which live
    // until the program ends, are returned.
    if (Engine::HasCurrent())
        if (auto* s = Engine::Current().scene().FindObjectOfType<RenderSettings>()) return *s;
    return defaults;
}

void RenderSettings::Reflect(Reflector& r) {
    r.Field("skyTopColor", skyTopColor);
    r.Field("skyHorizonColor", skyHorizonColor);
    r.Field("skyBottomColor", skyBottomColor);
    r.Field("fog", fog);
    r.Field("fogStart", fogStart);
    r.Field("fogEnd", fogEnd);
    r.Field("fogDensity", fogDensity);
    r.Field("rimStrength", rimStrength);
}

} // namespace engine
